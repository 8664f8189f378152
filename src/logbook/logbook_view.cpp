/*
 * Builds the "Logbuch" page and reflects a LogbookSession on it. build lays out the list, a header
 * aligned to the list's columns, the buttons from kButtons and the progress bar. The constructor
 * then wires the session's signals: line signals refill LB, progress signals drive
 * TransferControls, and started/finished bracket every transfer. onStarted records whether the run
 * is a save, because onFinished uses that to choose its messages and the state of "Ab Anfang". The
 * click handlers only forward to the session; the save click first asks for a file name.
 */
#include "logbook/logbook_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/text.h"
#include "protocol/controller_link.h"
#include "widgets/page_context.h"
#include "widgets/transfer_controls.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

// One row of kButtons: object name, caption, tooltip and the member function that a click calls.
struct Button {
    const char* name;
    const char* caption;
    const char* hint;
    void (LogbookView::*click)();
};

// build places buttons by index (0 and 1 in row 3, 2 under the save caption, 3 under the erase
// caption, and fromStart_ = buttons_[1]), so reordering this table moves buttons and changes which
// one fromStart_ points at.
const Button kButtons[] = {
    {"Logbuch_Button", "Logbuch lesen", "Die n\u00e4chsten 100 Logbuch-Eintr\u00e4ge lesen",
     &LogbookView::Logbuch_ButtonClick},
    {"Logbuch_Anfang", "Ab Anfang", "Logbuch ab Anfang lesen", &LogbookView::Logbuch_AnfangClick},
    {"Logbuch_save_Button", "Save to Disk", "Alle Logbuch-Eintr\u00e4ge in eine Datei speichern",
     &LogbookView::Logbuch_save_ButtonClick},
    {"Logbuch_Loeschen", "Logbuch l\u00f6schen",
     "L\u00f6scht sofort alle Logbuch-Eintr\u00e4ge in der Steuerung, ohne R\u00fcckfrage",
     &LogbookView::Logbuch_LoeschenClick},
};

// Titles are separated by two or more spaces, and ColumnHeader splits on exactly that. Single
// spaces stay inside a title, so "Motor / Raum" and "Ausgelöst durch" are one title each, which
// gives six titles.
const QString kHeader = QStringLiteral(
    "Nr.    Motor / Raum          Datum          Uhrzeit      Richtung       Ausgel\u00f6st durch    ");

// The header keeps its text as written; each of its titles is drawn above
// the column of LB it names, whatever the fonts' widths.
class ColumnHeader : public QLabel {
public:
    // Splits text on runs of at least two spaces and drops empty pieces, so the trailing spaces
    // add no title.
    ColumnHeader(const QString& text, const QListWidget* list, QWidget* parent)
        : QLabel(text, parent), list_(list), titles_(text.split(QRegularExpression(QStringLiteral(" {2,}")),
                                                                 Qt::SkipEmptyParts))
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // If the title count differs from logbook::kListColumns, the label paints its text
        // unchanged instead of placing titles.
        if (titles_.size() != static_cast<qsizetype>(logbook::kListColumns.size())) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        // Maps the left edge of the list's viewport into this label's coordinates and adds the
        // list style's focus-frame margin plus one, so titles line up even though header and list
        // are separate widgets.
        const int origin = mapFromGlobal(list_->viewport()->mapToGlobal(QPoint(0, 0))).x() +
                           list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
        // kListColumns hold character offsets; the width of '0' in the list's fixed-pitch font
        // turns them into pixels (offset 7 at 8 px per character gives origin + 56).
        const int charWidth = QFontMetrics(list_->font()).horizontalAdvance(QLatin1Char('0'));
        const auto column = [&](qsizetype i) {
            return origin + logbook::kListColumns[static_cast<std::size_t>(i)] * charWidth;
        };
        for (qsizetype i = 0; i < titles_.size(); ++i) {
            int x = column(i);
            // A title wider than its column moves left, off the next one.
            if (i + 1 < titles_.size())
                x = std::min(x, column(i + 1) - charWidth - fontMetrics().horizontalAdvance(titles_[i]));
            // The rectangle runs from x to the label's full width, so a title is never clipped on
            // the right.
            painter.drawText(QRect(x, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, titles_[i]);
        }
    }

private:
    const QListWidget* list_;
    QStringList titles_;
};

// Word wrap lets the long captions break to the width of their grid column.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Built once on first call; every caller shares the same filter and default suffix.
const FileDialogSetup& LogbookView::fileDialog()
{
    static const FileDialogSetup setup{QStringLiteral("Virelta Logbuch-File (*.vlf)|*.vlf"), QStringLiteral("vlf")};
    return setup;
}

// build must run first: it creates progress_, which TransferControls receives. The connections
// below need controls_, so they come after it.
LogbookView::LogbookView(PageContext& context, QWidget* page, ControllerLink& link)
    : context_(context), session_(link)
{
    build(page);
    controls_ = new TransferControls(context_, progress_, QStringLiteral("Logbuch_Abbrechen"), session_.watch());

    connect(&session_, &LogbookSession::started, this, &LogbookView::onStarted);
    connect(&session_, &LogbookSession::finished, this, &LogbookView::onFinished);
    // Redraws every one of the kListLines rows; showLine pads LB to the session's line count, so
    // cleared lines show as empty text.
    connect(&session_, &LogbookSession::listCleared, this, [this] {
        for (int i = 0; i < logbook::kListLines; ++i)
            showLine(i);
    });
    connect(&session_, &LogbookSession::lineChanged, this, &LogbookView::showLine);
    connect(&session_, &LogbookSession::lineSelected, this, [this](int line) { list_->setCurrentRow(line); });
    // A maximum of 0 would give a 0..0 range, which QProgressBar shows as a busy indicator, so at
    // least 1 is used.
    connect(&session_, &LogbookSession::progressMaximum, this,
            [this](int maximum) { controls_->bar()->setMaximum(std::max(maximum, 1)); });
    connect(&session_, &LogbookSession::progress, controls_, &TransferControls::setProgress);
}

LogbookView::~LogbookView() = default;

void LogbookView::build(QWidget* page)
{
    // Four grid columns: header and list span all four; buttons, help, save group and erase group
    // share rows 2 and 3.
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setHorizontalSpacing(16);

    list_ = new QListWidget(page);
    list_->setObjectName(QStringLiteral("LB"));
    list_->setFont(fixedPitchFont());
    list_->setUniformItemSizes(true);
    auto* header = new ColumnHeader(kHeader, list_, page);
    header->setObjectName(QStringLiteral("LB_Header"));
    layout->addWidget(header, 0, 0, 1, 4);
    layout->addWidget(list_, 1, 0, 1, 4);
    layout->setRowStretch(1, 1);
    // Equal columns: "Abbrechen" appearing beside the bar moves nothing.
    for (int column = 0; column < 4; ++column)
        layout->setColumnStretch(column, 1);

    // Each button is connected through the member-function pointer of its table row, and buttons_
    // keeps the table's order.
    for (const Button& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.hint));
        connect(button, &QPushButton::clicked, this, b.click);
        buttons_.push_back(button);
    }
    layout->addWidget(buttons_[0], 3, 0);
    layout->addWidget(buttons_[1], 3, 1);
    fromStart_ = buttons_[1];
    // The help button sits in row 2, column 0, above "Logbuch lesen", aligned to the bottom left.
    auto* help = new QPushButton(QStringLiteral("?"), page);
    help->setObjectName(QStringLiteral("Help_Logbuch"));
    help->setFixedSize(15, 15);
    makeHelpButton(help);
    layout->addWidget(help, 2, 0, Qt::AlignLeft | Qt::AlignBottom);

    // Column 2 stacks caption, "Save to Disk" and the progress bar, spanning rows 2–3 and aligned
    // to the bottom like the erase column.
    auto* save = new QVBoxLayout;
    save->addWidget(caption(QStringLiteral("Alle Logbuch- Eintr\u00e4ge auf Datentr\u00e4ger speichern"), page));
    save->addWidget(buttons_[2]);
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("LogbuchProgressBar"));
    progress_->setTextVisible(false);
    save->addWidget(progress_);
    layout->addLayout(save, 2, 2, 2, 1, Qt::AlignBottom);

    auto* erase = new QVBoxLayout;
    erase->addWidget(caption(QStringLiteral("Alle Logbuch- Eintr\u00e4ge in der Steuerung l\u00f6schen"), page));
    erase->addWidget(buttons_[3]);
    layout->addLayout(erase, 2, 3, 2, 1, Qt::AlignBottom);
}

// First appends empty items until LB has as many rows as the session has lines. Then, only for a
// line in range, it sets that row's text through fromWindows1252. A line out of range still pads
// the list but changes no text.
void LogbookView::showLine(int line)
{
    const auto& lines = session_.lines();
    while (list_->count() < static_cast<int>(lines.size()))
        list_->addItem(QString());
    if (line >= 0 && line < static_cast<int>(lines.size()))
        list_->item(line)->setText(fromWindows1252(lines[static_cast<std::size_t>(line)]));
}

void LogbookView::onStarted()
{
    // Kept for onFinished, which needs to know whether this run was a save.
    saving_ = session_.mode() == LogbookSession::Mode::Saving;
    controls_->begin(session_.logCount(), true);
}

void LogbookView::onFinished(LogbookSession::End end)
{
    // Ends the transfer controls before any dialog, so the page is released while a message is
    // shown.
    controls_->end();
    // After a save "Ab Anfang" waits for the next poll tick, which enables
    // it only while the link is up.
    if (end == LogbookSession::End::Complete && saving_)
        fromStart_->setEnabled(false);
    // fileName_ is the name chosen at the last save click, which started this run.
    if (end == LogbookSession::End::WriteFailed)
        context_.dialogs().error(QStringLiteral("Logbuch-File kann nicht geschrieben werden:\n%1\n%2")
                                    .arg(fileName_, session_.errorText()));
    // A save that did not end leaves no file; an existing one stays as it was.
    const QString unwritten = saving_ ? QStringLiteral(" Die Datei wurde nicht geschrieben.") : QString();
    // Only Stalled and Cancelled get a message here; WriteFailed was reported above, and Complete
    // shows none.
    if (end == LogbookSession::End::Stalled)
        context_.dialogs().warning(QStringLiteral("Zeit\u00fcberschreitung: Die Steuerung antwortet nicht mehr, das "
                                                  "Logbuch wurde nicht vollst\u00e4ndig gelesen.%1 Pr\u00fcfen Sie "
                                                  "das Kabel und lesen Sie das Logbuch erneut.")
                                       .arg(unwritten));
    else if (end == LogbookSession::End::Cancelled)
        context_.dialogs().notice(QStringLiteral("\u00dcbertragung abgebrochen: Das Logbuch wurde nicht "
                                                 "vollst\u00e4ndig gelesen.%1")
                                      .arg(unwritten));
}

void LogbookView::Logbuch_ButtonClick()
{
    // Same read as "Ab Anfang", with the flag false; the session decides what that flag changes.
    session_.read(false);
}

void LogbookView::Logbuch_AnfangClick()
{
    session_.read(true);
}

void LogbookView::Logbuch_save_ButtonClick()
{
    const FileDialogSetup& setup = fileDialog();
    // An empty name returns without starting anything and leaves the session untouched.
    fileName_ = context_.dialogs().saveFileName(setup.filter, setup.defaultSuffix);
    if (fileName_.isEmpty())
        return;
    // If save starts, its progress and end arrive through the session's signals, and onFinished
    // reports the outcome.
    if (!session_.save(fileName_))
        context_.dialogs().error(QStringLiteral("Logbuch-File kann nicht angelegt werden:\n%1\n%2")
                                    .arg(fileName_, session_.errorText()));
}

void LogbookView::Logbuch_LoeschenClick()
{
    // Called at once without a confirmation dialog; the button's tooltip states this.
    session_.erase();
}

}  // namespace lumivox
