/*
 * Lays the report out before any page is painted. Sheet measures fonts and text on the target
 * device, in device units. Flow turns headings, text lines, label rows and table rows into Blocks
 * of fixed height. Each Block's paint closure holds its own copies of the sheet, fonts and already
 * measured strings. paginate then places the Blocks on pages: a block marked keepWithNext pulls
 * the blocks after it onto the same page, and a block's continuation is drawn first when that
 * block opens a later page. paintPage draws each page's header and footer and then its placed
 * blocks, with the body shifted below the header.
 */
#include "report/report_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace lumivox::report {

namespace {

constexpr double kHeaderMm = 17;
constexpr double kFooterMm = 8;
// Room between two lines of text beyond the font's own spacing.
constexpr double kLeadingMm = 0.7;
// A cell keeps this much room to the next column.
constexpr double kCellGapMm = 1.5;

// Drops trailing whitespace, so a line that ends at a blank is measured and drawn without it.
QString trimmedEnd(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

}  // namespace

QFont Sheet::font(double points, bool bold) const
{
    // Arial with a sans-serif style hint, so a system without that family falls back to some
    // sans-serif face.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont Sheet::fixedFont(double points) const
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

double Sheet::lineHeight(const QFont& f) const
{
    // Metrics are taken for device, so every height and width comes out in that device's units,
    // not in screen pixels.
    return QFontMetricsF(f, device).lineSpacing();
}

double Sheet::ascent(const QFont& f) const
{
    return QFontMetricsF(f, device).ascent();
}

double Sheet::advance(const QFont& f, const QString& text) const
{
    return QFontMetricsF(f, device).horizontalAdvance(text);
}

QString Sheet::elided(const QFont& f, const QString& text, double w) const
{
    // A negative width is treated as zero.
    return QFontMetricsF(f, device).elidedText(text, Qt::ElideRight, std::max(0.0, w));
}

QStringList Sheet::wrapped(const QFont& f, const QString& text, double w) const
{
    // Empty text still yields one empty line, so a row with an empty value keeps its caption line
    // and its height.
    if (text.isEmpty())
        return {QString()};
    QTextLayout layout(text, f, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, w));
        // Each line is copied out of text by its start and length and then trimmed, so the blank
        // at the break is neither drawn nor measured.
        lines << trimmedEnd(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QStringList Sheet::joinedLines(const QFont& f, const QStringList& parts, const QString& separator, double w) const
{
    // A line that breaks after an item ends in the separator without its trailing blanks; "; "
    // becomes ";".
    const QString lineEnd = trimmedEnd(separator);
    QStringList lines;
    QString current;
    for (const QString& part : parts) {
        const QString candidate = current.isEmpty() ? part : current + separator + part;
        // Example: with the parts A and B and a width that fits "A; B", current grows to "A; B";
        // if it does not fit, "A;" is emitted and current restarts at B.
        if (advance(f, candidate) <= w) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines << current + lineEnd;
        current = part;
        // An item wider than a line is wrapped on its own. All its pieces but the last are
        // emitted, and the last stays open, so the next item can still join it.
        if (advance(f, part) > w) {
            QStringList pieces = wrapped(f, part, w);
            current = pieces.takeLast();
            lines << pieces;
        }
    }
    // With no parts the result is empty; callers that need a line must add one themselves.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

Block stacked(const Block& top, const Block& below)
{
    // The top block's height is captured by value, so the lower block paints at y plus that
    // height. A missing paint on either side is skipped. The pair takes its keepWithNext from the
    // lower block.
    const double topHeight = top.height;
    return {top.height + below.height,
            [a = top.paint, b = below.paint, topHeight](QPainter& p, double y) {
                if (a)
                    a(p, y);
                if (b)
                    b(p, y + topHeight);
            },
            below.keepWithNext};
}

void Flow::gap(double mm)
{
    // A gap has no paint, so paginate drops it at a page's top. It is kept with next so that a
    // chain of kept blocks reaching it continues across it to what follows.
    blocks_.push_back(Block(sheet_.mm(mm), {}, true));
}

Block Flow::withContinuation(Block block) const
{
    // A continuation already set on the block wins over the flow's current one.
    if (!block.continuation)
        block.continuation = continuation_;
    return block;
}

void Flow::heading(const QString& text, int level)
{
    // A section title ends the previous section's continuation before its own block is made, so
    // that title is never preceded by the old section's title on a new page.
    const bool section = level <= 1;
    if (section)
        continuation_.reset();
    // The gap comes first: 5 mm before a section and 2.5 mm before a subtitle; at the top of a
    // page it is dropped.
    gap(section ? 5 : 2.5);
    const QFont f = sheet_.font(section ? 12 : 9.5, true);
    // The closure keeps its own copies of the sheet and the measured text, since blocks are
    // painted only after the whole layout is done.
    const Sheet s = sheet_;
    const QString shown = s.elided(f, text, s.width);
    const double textHeight = s.lineHeight(f);
    // The height is the line plus 2 mm under a section title, whose rule sits 0.6 mm below the
    // text, or plus 1 mm under a subtitle.
    Block block{textHeight + s.mm(section ? 2 : 1),
                [s, f, shown, textHeight, section](QPainter& p, double y) {
                    p.setFont(f);
                    p.setPen(Qt::black);
                    p.drawText(QPointF(0, y + s.ascent(f)), shown);
                    if (section) {
                        p.setPen(QPen(Qt::black, s.mm(0.2)));
                        const double lineY = y + textHeight + s.mm(0.6);
                        p.drawLine(QPointF(0, lineY), QPointF(s.width, lineY));
                    }
                },
                true};
    blocks_.push_back(withContinuation(std::move(block)));
}

void Flow::text(const QString& text, const QFont& f, double indentMm)
{
    const Sheet s = sheet_;
    const double indent = s.mm(indentMm);
    // Each wrapped line becomes its own block, so long text can break across pages between its
    // lines.
    for (const QString& line : s.wrapped(f, text, s.width - indent)) {
        Block block{s.lineHeight(f) + s.mm(kLeadingMm),
                    [s, f, line, indent](QPainter& p, double y) {
                        p.setFont(f);
                        p.setPen(Qt::black);
                        p.drawText(QPointF(indent, y + s.ascent(f)), line);
                    }};
        blocks_.push_back(withContinuation(std::move(block)));
    }
}

void Flow::row(const QString& label, const QString& value, double labelMm)
{
    const Sheet s = sheet_;
    const QFont f = s.font(kBodyPoints);
    const double valueX = s.mm(labelMm);
    const QStringList lines = s.wrapped(f, value, s.width - valueX);
    for (int i = 0; i < lines.size(); ++i) {
        // Only the first line carries the label, elided to the label column less the cell gap;
        // later lines draw the value alone.
        const QString caption = i == 0 ? s.elided(f, label, valueX - s.mm(kCellGapMm)) : QString();
        Block block{s.lineHeight(f) + s.mm(kLeadingMm),
                    [s, f, caption, line = lines[i], valueX](QPainter& p, double y) {
                        p.setFont(f);
                        p.setPen(Qt::black);
                        const double baseline = y + s.ascent(f);
                        if (!caption.isEmpty())
                            p.drawText(QPointF(0, baseline), caption);
                        p.drawText(QPointF(valueX, baseline), line);
                    },
                    // A caption is not left alone at a page's foot.
                    i == 0 && lines.size() > 1};
        blocks_.push_back(withContinuation(std::move(block)));
    }
}

Block Flow::tableHead(const std::vector<Column>& columns) const
{
    const Sheet s = sheet_;
    const QFont f = s.font(kTablePoints, true);
    QStringList titles;
    for (const Column& c : columns)
        titles << s.elided(f, c.title, s.mm(c.widthMm - kCellGapMm));
    const double textHeight = s.lineHeight(f);
    return {textHeight + s.mm(1.6),
            [s, f, columns, titles, textHeight](QPainter& p, double y) {
                p.setFont(f);
                p.setPen(Qt::black);
                double x = 0;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    p.drawText(QPointF(x, y + s.ascent(f)), titles[i]);
                    x += s.mm(columns[i].widthMm);
                }
                p.setPen(QPen(Qt::darkGray, s.mm(0.15)));
                const double lineY = y + textHeight + s.mm(0.5);
                // The rule ends at x, the sum of all column widths, not at the page's width.
                p.drawLine(QPointF(0, lineY), QPointF(x, lineY));
            },
            true};
}

void Flow::tableRow(const std::vector<Column>& columns, const QStringList& cells)
{
    const Sheet s = sheet_;
    const QFont f = s.font(kTablePoints);
    QStringList shown;
    for (std::size_t i = 0; i < columns.size(); ++i)
        shown << s.elided(f, i < static_cast<std::size_t>(cells.size()) ? cells[static_cast<int>(i)] : QString(),
                          s.mm(columns[i].widthMm - kCellGapMm));
    std::vector<double> widths;
    for (const Column& c : columns)
        widths.push_back(s.mm(c.widthMm));
    Block block{s.lineHeight(f) + s.mm(0.6),
                [s, f, widths, shown](QPainter& p, double y) {
                    p.setFont(f);
                    p.setPen(Qt::black);
                    double x = 0;
                    for (std::size_t i = 0; i < widths.size(); ++i) {
                        p.drawText(QPointF(x, y + s.ascent(f)), shown[static_cast<int>(i)]);
                        x += widths[i];
                    }
                }};
    blocks_.push_back(withContinuation(std::move(block)));
}

Pages Flow::paginate(double bodyHeight) const
{
    // Starts with one empty page, so an empty flow still gives one page.
    Pages pages(1);
    double y = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const Block& block = blocks_[i];
        if (!block.paint) {   // a gap: nothing to keep at a page's top
            if (y > 0)
                y += block.height;
            continue;
        }
        // The block and those it is kept with must fit, unless together
        // they would not fit a page at all.
        double together = 0;
        // Sums this block and the kept blocks after it, up to and including the first block that
        // is not kept with next.
        for (std::size_t j = i; j < blocks_.size(); ++j) {
            together += blocks_[j].height;
            if (!blocks_[j].keepWithNext)
                break;
        }
        // Breaks when the group does not fit. The group's height is capped at bodyHeight, so a
        // group taller than a page gets a fresh page and is placed there. Example: bodyHeight 250
        // and y 200 with a group of 80 breaks; a group of 400 counts as 250 and breaks whenever y
        // > 0.
        if (y > 0 && y + std::min(together, bodyHeight) > bodyHeight) {
            pages.emplace_back();
            y = 0;
        }
        // The continuation is drawn only at the top of a page after the first, and its height
        // pushes the block down.
        if (y == 0 && block.continuation && pages.size() > 1) {
            pages.back().push_back({block.continuation.get(), y});
            y += block.continuation->height;
        }
        // Placed keeps raw pointers into blocks_ and into the continuations, so the pages are
        // usable only while this Flow lives and gets no more blocks.
        pages.back().push_back({&block, y});
        y += block.height;
    }
    return pages;
}

double headerHeight(const Sheet& sheet)
{
    return sheet.mm(kHeaderMm);
}

double footerHeight(const Sheet& sheet)
{
    return sheet.mm(kFooterMm);
}

void paintPage(QPainter& p, const Sheet& s, const PageFrame& frame, const std::vector<Placed>& page, int index,
               int count)
{
    p.save();
    p.setPen(Qt::black);
    const QFont titleFont = s.font(14, true);
    const QFont small = s.font(8.5);
    p.setFont(titleFont);
    // The title sits at the left of the first line, the date is right-aligned within the same line
    // height, and the subject follows below, elided to the width.
    p.drawText(QPointF(0, s.ascent(titleFont)), frame.title);
    p.setFont(small);
    const double titleLine = s.lineHeight(titleFont);
    p.drawText(QRectF(0, 0, s.width, titleLine), Qt::AlignRight | Qt::AlignVCenter, frame.date);
    const double subjectY = titleLine + s.mm(0.8);
    p.drawText(QPointF(0, subjectY + s.ascent(small)), s.elided(small, frame.subject, s.width));
    p.setPen(QPen(Qt::black, s.mm(0.3)));
    // The header's rule sits 3 mm above the top of the body.
    const double ruleY = headerHeight(s) - s.mm(3);
    p.drawLine(QPointF(0, ruleY), QPointF(s.width, ruleY));

    // The footer takes the last kFooterMm of s.height; its rule is drawn 2 mm into it, with the
    // page number below.
    const double footerTop = s.height - footerHeight(s);
    p.setPen(QPen(Qt::darkGray, s.mm(0.15)));
    p.drawLine(QPointF(0, footerTop + s.mm(2)), QPointF(s.width, footerTop + s.mm(2)));
    p.setPen(Qt::black);
    p.setFont(small);
    p.drawText(QRectF(0, footerTop + s.mm(2.5), s.width, footerHeight(s) - s.mm(2.5)), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Seite %1 von %2").arg(index + 1).arg(count));

    // Blocks paint in body coordinates, so the painter is shifted down by the header. Each block
    // paints inside save/restore so its pen and font do not leak into the next one.
    p.translate(0, headerHeight(s));
    for (const Placed& placed : page) {
        p.save();
        placed.block->paint(p, placed.y);
        p.restore();
    }
    p.restore();
}

}  // namespace lumivox::report
