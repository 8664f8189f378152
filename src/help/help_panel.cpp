/*
 * Shows sections of the help file in a read-only text box laid over the main window. A help
 * button's click reaches showTopicOf or showTopic, which rereads the file that helpFile names
 * through load. It then fits the box into the window with fitInside and scrolls the section title
 * to the top with scrollToTitle. A second click on the shown topic hides the box, as does any
 * mouse press in its text, which the event filter on the viewport catches. Read failures go to the
 * reportError callback given at construction.
 */
#include "help/help_panel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <algorithm>

#include "core/text.h"

#ifndef LUMIVOX_HELP_DIR_FROM_BIN
// The installed data directory relative to the executable's directory; a build may define its own.
#define LUMIVOX_HELP_DIR_FROM_BIN "../share/lumivox"
#endif

namespace lumivox {

namespace {

// A help file is a few dozen kilobytes; anything near this is not one.
constexpr qint64 kMaxHelpFileBytes = 4 * 1024 * 1024;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// UTF-8 as shipped; a file edited in the old Windows code page reads too.
QString decodeHelpText(const QByteArray& bytes)
{
    // Strict UTF-8 first. Any invalid sequence sets hasError, and the whole file is then decoded
    // again as Windows-1252, never as a mix of both.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return fromWindows1252(bytes.toStdString());
}

// The table's place, moved and cut down so the panel with its scroll bar
// stays inside a window smaller than the one it was laid out for.
QRect fitInside(QRect wanted, const QRect& area)
{
    // Take a topic at (352, 0, 441, 505) in a 600×400 window: width stays 441, height becomes 400,
    // left clamps to at most 600 − 441 = 159 and top to 0. The size is cut before moving, so each
    // clamp's upper bound never falls below its lower one.
    wanted.setWidth(std::min(wanted.width(), area.width()));
    wanted.setHeight(std::min(wanted.height(), area.height()));
    wanted.moveLeft(std::clamp(wanted.left(), area.left(), area.right() + 1 - wanted.width()));
    wanted.moveTop(std::clamp(wanted.top(), area.top(), area.bottom() + 1 - wanted.height()));
    return wanted;
}

}  // namespace

void styleHelpButton(QAbstractButton* button)
{
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Hilfe"));
    button->setCursor(Qt::WhatsThisCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("color: #FF00FF; font-weight: bold; padding: 0px;"));
}

QStringList helpFileCandidates()
{
    const QString name = QString::fromLatin1(kHelpFileName.data(), qsizetype(kHelpFileName.size()));
    const QDir bin(QCoreApplication::applicationDirPath());
    return {bin.filePath(name),
            QDir::cleanPath(bin.filePath(QStringLiteral(LUMIVOX_HELP_DIR_FROM_BIN "/") + name))};
}

HelpPanel::HelpPanel(QWidget* window, ErrorReport reportError)
    : QObject(window), window_(window), box_(new QTextBrowser(window)), reportError_(std::move(reportError))
{
    box_->setObjectName(QStringLiteral("HelpBox"));
    box_->setReadOnly(true);
    // Links are not followed; a press in the text hides the panel instead.
    box_->setOpenLinks(false);
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box_->setStyleSheet(QStringLiteral("QTextBrowser { background: palette(tooltip-base); color: palette(tooltip-text); }"));
    box_->hide();
    // Mouse presses reach the viewport, not the browser itself, so the filter watches the
    // viewport.
    box_->viewport()->installEventFilter(this);
}

bool HelpPanel::showTopicOf(const QString& button)
{
    const HelpTopic* topic = helpTopicFor(button.toStdString());
    if (!topic)
        return false;
    showTopic(*topic);
    return true;
}

QString HelpPanel::helpFile() const
{
    if (!fixedFile_.isEmpty())
        return fixedFile_;
    const QStringList candidates = helpFileCandidates();
    for (const QString& path : candidates)
        if (QFile::exists(path))
            return path;
    // When no candidate exists the first one is returned, so the error names the path beside the
    // executable.
    return candidates.front();
}

void HelpPanel::showTopic(const HelpTopic& topic)
{
    const QString title = utf8(topic.title);
    // The toggle is keyed on the title. A hidden panel with the same title is loaded and shown
    // again.
    if (title == currentTopic_ && box_->isVisible()) {
        box_->hide();
        return;
    }
    // Read anew each time, so an edited file shows at the next click.
    if (!load(helpFile()))
        return;
    box_->setGeometry(fitInside(QRect(topic.left, topic.top, topic.width, topic.height), window_->rect()));
    box_->show();
    // raise keeps the box above sibling widgets created after it.
    box_->raise();
    currentTopic_ = title;
    scrollToTitle(title);
    box_->setFocus();
}

bool HelpPanel::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportError_(QStringLiteral("Datei %1 kann nicht geöffnet werden")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        return false;
    }
    // One byte past the limit reveals an oversized file. A read error and an oversized file both
    // get the same stream message.
    const QByteArray bytes = file.read(kMaxHelpFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxHelpFileBytes) {
        reportError_(QStringLiteral("Das Laden des Streams ist mißlungen"));
        return false;
    }
    const QString text = decodeHelpText(bytes);
    // Qt's heuristic decides between HTML and plain text, so a file with markup is rendered and
    // one without is shown as written.
    if (Qt::mightBeRichText(text))
        box_->setHtml(text);
    else
        box_->setPlainText(text);
    return true;
}

void HelpPanel::scrollToTitle(const QString& title)
{
    QTextDocument* document = box_->document();
    // From the end marker (or the end, where a file lacks it) the view moves
    // up to the title, which puts the title line at the top.
    QTextCursor end = document->find(QString::fromLatin1(kHelpEndMarker.data(), qsizetype(kHelpEndMarker.size())),
                                     0, QTextDocument::FindCaseSensitively);
    if (end.isNull()) {
        end = QTextCursor(document);
        end.movePosition(QTextCursor::End);
    }
    end.clearSelection();
    // Without the end marker the cursor stands at the very end of the text.
    box_->setTextCursor(end);

    QTextCursor found = document->find(title, 0, QTextDocument::FindCaseSensitively);
    // A title missing from the file leaves the view at the end marker.
    if (found.isNull())
        return;
    // The cursor is collapsed to the title's start, so no selection is shown.
    found.setPosition(found.selectionStart());
    box_->setTextCursor(found);
    QScrollBar* bar = box_->verticalScrollBar();
    // Setting the cursor only brings the title into view. Adding its offset from the viewport's
    // top scrolls by exactly that: a title 120 px below the top moves the bar by 120.
    bar->setValue(bar->value() + box_->cursorRect(found).top());
}

void HelpPanel::HelpBoxMouseDown()
{
    box_->hide();
}

bool HelpPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_->viewport() && event->type() == QEvent::MouseButtonPress)
        HelpBoxMouseDown();
    // The press is not consumed; the browser still handles it after the box is hidden.
    return QObject::eventFilter(watched, event);
}

}  // namespace lumivox
