#pragma once
// The report's pages are laid out before a single one is painted, so every
// footer can say how many there are: the sections become a flow of blocks
// (a line of text, a table row, a bar chart), each of a known height, and
// the flow is cut into pages. No block is split; long texts are flowed as
// one block per line.

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace lumivox::report {

// Millimetres and fonts on the device the report is painted on.
struct Sheet {
    const QPaintDevice* device = nullptr;
    double unit = 1;    // device units per millimetre
    double width = 0;   // of the page inside its margins, in device units
    double height = 0;

    double mm(double v) const { return v * unit; }
    QFont font(double points, bool bold = false) const;
    QFont fixedFont(double points) const;
    double lineHeight(const QFont& font) const;
    double ascent(const QFont& font) const;
    double advance(const QFont& font, const QString& text) const;
    QString elided(const QFont& font, const QString& text, double width) const;
    // The text broken into lines no wider than width, at blanks where it
    // can, anywhere where a word alone is too wide.
    QStringList wrapped(const QFont& font, const QString& text, double width) const;
    // Items joined by separator, broken into lines only between items
    // (an item too wide for a line of its own is wrapped by itself).
    QStringList joinedLines(const QFont& font, const QStringList& parts, const QString& separator,
                            double width) const;
};

// Paints a block whose top edge is at y (body coordinates: 0 is the first
// line below the page's header, x 0 the left margin).
using Paint = std::function<void(QPainter& painter, double y)>;

struct Block {
    Block() = default;
    Block(double height, Paint paint, bool keepWithNext = false)
        : height(height), paint(std::move(paint)), keepWithNext(keepWithNext)
    {
    }

    double height = 0;
    Paint paint;                 // none: an empty gap, dropped at the top of a page
    bool keepWithNext = false;   // a heading stays with the block after it
    // Drawn first when this block opens a page in the middle of its
    // section: the section's title, a table's column heads.
    std::shared_ptr<const Block> continuation;
};

// One block drawn above the other, as one.
Block stacked(const Block& top, const Block& below);

struct Column {
    QString title;
    double widthMm;
};

// Where a block went: its page and its top edge on that page.
struct Placed {
    const Block* block;
    double y;
};
using Pages = std::vector<std::vector<Placed>>;

class Flow {
public:
    explicit Flow(const Sheet& sheet) : sheet_(sheet) {}

    const Sheet& sheet() const { return sheet_; }

    void add(Block block) { blocks_.push_back(withContinuation(std::move(block))); }
    void gap(double mm);

    // Every block added from now on gets this continuation; nullptr ends it.
    void setContinuation(std::shared_ptr<const Block> block) { continuation_ = std::move(block); }

    // A section title (level 1) or a title inside one (level 2); kept with
    // what follows.
    void heading(const QString& text, int level);
    // Text flowed over as many lines as it needs, each line its own block.
    void text(const QString& text, const QFont& font, double indentMm = 0);
    // A caption in a column of labelMm and its value wrapped beside it.
    void row(const QString& label, const QString& value, double labelMm);
    // A table's column heads, and a row of cells, each cut to its column.
    Block tableHead(const std::vector<Column>& columns) const;
    void tableRow(const std::vector<Column>& columns, const QStringList& cells);

    // Cuts the flow into pages of bodyHeight.
    Pages paginate(double bodyHeight) const;

    static constexpr double kBodyPoints = 9;
    static constexpr double kTablePoints = 8.5;

private:
    Block withContinuation(Block block) const;

    Sheet sheet_;
    std::vector<Block> blocks_;
    std::shared_ptr<const Block> continuation_;
};

// What the header of every page says.
struct PageFrame {
    QString title;     // "Anlagenprotokoll"
    QString subject;   // site, controller type and firmware
    QString date;
};

// The header's and footer's heights; the body lies between them.
double headerHeight(const Sheet& sheet);
double footerHeight(const Sheet& sheet);

// Paints page `index` of `count`: header, footer "Seite N von M" and blocks.
void paintPage(QPainter& painter, const Sheet& sheet, const PageFrame& frame, const std::vector<Placed>& page,
               int index, int count);

}  // namespace lumivox::report
