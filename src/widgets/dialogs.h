#pragma once
// Every message box and file dialog of the window goes through Dialogs, so
// tests can answer them in advance instead of needing a display.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <deque>

class QWidget;

namespace lumivox {

// The filter and default suffix of one file dialog.
struct FileDialogSetup {
    QString filter;
    QString defaultSuffix;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A confirmation box with the buttons Ja and Nein; true for Ja.
    virtual bool askYesNo(const QString& text) = 0;
    // The same for a step that replaces something the user may need: Nein is
    // the default, and details, when given, are a click away.
    virtual bool confirm(const QString& text, const QString& details = {}) = 0;
    // A question whose answers are named actions: the index of the button
    // clicked; Escape and closing the box answer safeButton, which is also
    // the default. Details, when given, are a click away.
    virtual int askChoice(const QString& text, const QStringList& buttons, int safeButton,
                          const QString& details = {}) = 0;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A short notice that goes by itself, for what went as it should: the
    // user need not dismiss it.
    virtual void notice(const QString& text) = 0;
    // File dialogs; an empty result means cancelled. filter is in the
    // "Description (*.ext)|*.ext" form; defaultSuffix without the dot.
    virtual QString saveFileName(const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString openFileName(const QString& filter) = 0;
    // One line of text; a null QString when cancelled, an empty one for OK
    // on an empty line.
    virtual QString askText(const QString& title, const QString& label, const QString& initial = {}) = 0;
    // One of items, or a new text typed over it; initial is chosen first.
    // Empty when cancelled.
    virtual QString chooseText(const QString& title, const QString& label, const QStringList& items,
                               const QString& initial) = 0;
};

// Real modal dialogs with German buttons.
class WidgetDialogs : public Dialogs {
public:
    static constexpr int kNoticeMs = 6000;

    explicit WidgetDialogs(QWidget* parent) : parent_(parent) {}
    bool askYesNo(const QString& text) override;
    bool confirm(const QString& text, const QString& details = {}) override;
    int askChoice(const QString& text, const QStringList& buttons, int safeButton,
                  const QString& details = {}) override;
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void notice(const QString& text) override;
    QString saveFileName(const QString& filter, const QString& defaultSuffix) override;
    QString openFileName(const QString& filter) override;
    QString askText(const QString& title, const QString& label, const QString& initial = {}) override;
    QString chooseText(const QString& title, const QString& label, const QStringList& items,
                       const QString& initial) override;

private:
    QWidget* parent_;
};

// The user's settings of the window (the dialogs' folders, the recent
// network addresses): "Lumivox/lumivox.ini" in the user's configuration.
QSettings userSettings();

// "Virelta Schaltzeiten (*.vsz)|*.vsz" -> "Virelta Schaltzeiten (*.vsz)"
QString qtFileFilter(const QString& filter);

// The folder the user last took a file of this filter's kind from or put
// one into (settings, logbook, plan), kept in the user's settings; empty
// when none was, or it is gone.
QString lastFolder(const QString& filter);
void rememberFolder(const QString& filter, const QString& path);

}  // namespace lumivox
