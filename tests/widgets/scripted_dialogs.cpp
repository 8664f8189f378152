/*
 * Each override records what it was asked in a public list and answers from a queue filled in
 * advance, taking answers from the front in the order they were given. An empty queue gives the
 * answer of a cancelled dialog: false, the safe button or an empty string. saveFileName,
 * openFileName and askText all draw from the same queue of file names, so names have to be queued
 * in the order those dialogs come.
 */
#include "scripted_dialogs.h"

namespace lumivox {

bool ScriptedDialogs::askYesNo(const QString& text)
{
    shown.push_back(text);
    if (answers_.empty())
        return false;
    bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

int ScriptedDialogs::askChoice(const QString& text, const QStringList& buttons, int safeButton, const QString& details)
{
    shown.push_back(text);
    this->details.push_back(details);
    buttonsOffered.push_back(buttons);
    if (buttons_.empty())
        return safeButton;
    // A queued caption that this question does not offer is used up all the same, and the safe
    // button is returned.
    const qsizetype chosen = buttons.indexOf(buttons_.front());
    buttons_.pop_front();
    return chosen >= 0 ? static_cast<int>(chosen) : safeButton;
}

QString ScriptedDialogs::nextFileName()
{
    if (fileNames_.empty())
        return {};
    QString name = fileNames_.front();
    fileNames_.pop_front();
    return name;
}

QString ScriptedDialogs::saveFileName(const QString& filter, const QString&)
{
    filtersAsked.push_back(filter);
    return nextFileName();
}

// An open dialog goes through saveFileName with an empty suffix, so its filter also lands in
// filtersAsked.
QString ScriptedDialogs::openFileName(const QString& filter)
{
    return saveFileName(filter, {});
}

// The label is recorded in shown, and the answer comes from the file-name queue, not from the
// choices.
QString ScriptedDialogs::askText(const QString&, const QString& label, const QString&)
{
    shown.push_back(label);
    return nextFileName();
}

QString ScriptedDialogs::chooseText(const QString&, const QString& label, const QStringList&, const QString& initial)
{
    choicesAsked.push_back(label);
    choiceInitials.push_back(initial);
    if (choices_.empty())
        return QString();
    const QString next = choices_.front();
    choices_.pop_front();
    return next;
}

}  // namespace lumivox
