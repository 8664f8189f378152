#pragma once
// A stand-in for the dialogs: tests answer questions and file dialogs in
// advance, and read back every text the program showed.

#include <QStringList>
#include <deque>

#include "widgets/dialogs.h"

namespace lumivox {

// Answers given in advance; records every text shown.
class ScriptedDialogs : public Dialogs {
public:
    void setNextAnswer(bool yes) { answers_.push_back(yes); }
    void setNextFileName(const QString& name) { fileNames_.push_back(name); }

    bool askYesNo(const QString& text) override;
    bool confirm(const QString& text, const QString& details = {}) override
    {
        this->details.push_back(details);
        return askYesNo(text);
    }
    // Answered by the caption given with setNextButton; without one, or
    // with a caption the question does not offer, its safe button.
    int askChoice(const QString& text, const QStringList& buttons, int safeButton,
                  const QString& details = {}) override;
    void setNextButton(const QString& caption) { buttons_.push_back(caption); }
    void information(const QString& text) override { shown.push_back(text); }
    void warning(const QString& text) override { shown.push_back(text); }
    void error(const QString& text) override { shown.push_back(text); }
    void notice(const QString& text) override { notices.push_back(text); }
    QString saveFileName(const QString& filter, const QString& defaultSuffix) override;
    QString openFileName(const QString& filter) override;
    // Answered from the file names given in advance, after the label is
    // recorded in shown.
    QString askText(const QString& title, const QString& label, const QString& initial = {}) override;
    // Answered from setNextChoice (empty: cancelled); the label and the
    // offered items are recorded in choicesAsked, the initial one in
    // choiceInitials.
    QString chooseText(const QString& title, const QString& label, const QStringList& items,
                       const QString& initial) override;
    void setNextChoice(const QString& text) { choices_.push_back(text); }

    QStringList shown;         // every message text, in order
    QStringList notices;       // every notice, in order
    QStringList details;       // the details of every confirm(), in order
    QStringList filtersAsked;  // the filter of every file dialog, in order
    QStringList choicesAsked;  // the label of every chooseText(), in order
    QStringList choiceInitials;   // what each chooseText() offered first
    QList<QStringList> buttonsOffered;   // the buttons of every askChoice(), in order

private:
    // The next of the names given in advance; empty when none is left.
    QString nextFileName();

    std::deque<bool> answers_;
    std::deque<QString> fileNames_;
    std::deque<QString> choices_;
    std::deque<QString> buttons_;
};

}  // namespace lumivox
