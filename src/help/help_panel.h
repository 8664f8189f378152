#pragma once
// The help panel: HelpBox, laid over the window, shows the section of the
// help file that belongs to the "?" button clicked.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "help/help_topics.h"

class QAbstractButton;
class QTextBrowser;
class QWidget;

namespace lumivox {

class HelpPanel : public QObject {
    Q_OBJECT
public:
    using ErrorReport = std::function<void(const QString&)>;

    // Creates HelpBox, hidden, on window; reportError shows a failure to the
    // user.
    HelpPanel(QWidget* window, ErrorReport reportError);

    QTextBrowser* box() const { return box_; }
    // The title of the topic shown last; hiding the panel keeps it.
    const QString& currentTopic() const { return currentTopic_; }

    // Reads this file instead of looking for it; empty: look it up again.
    void setHelpFile(const QString& path) { fixedFile_ = path; }
    // The file the next showing reads.
    QString helpFile() const;

    // The click of the help button of this objectName (see HelpRequestEvent):
    // false for a button without a topic.
    bool showTopicOf(const QString& button);

public slots:
    // The click of a help button: shows its topic, or hides the panel when
    // it shows that topic already.
    void showTopic(const lumivox::HelpTopic& topic);
    // A mouse button pressed in the text.
    void HelpBoxMouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool load(const QString& path);
    void scrollToTitle(const QString& title);

    QWidget* window_;
    QTextBrowser* box_;
    ErrorReport reportError_;
    QString currentTopic_;
    QString fixedFile_;
};

// The look every help button shares: a bold fuchsia "?", the help cursor
// and the hint "Hilfe".
void styleHelpButton(QAbstractButton* button);

// Where the help file is looked for: beside the executable first, then in
// the installed data directory.
QStringList helpFileCandidates();

}  // namespace lumivox
