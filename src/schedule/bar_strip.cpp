/*
 * BarStrip builds its nine child labels once in the constructor and afterwards only recolours,
 * moves, resizes and recaptions them from a BarRow. HourScale paints hour ticks and numbers under
 * a bar row of a given width, using the same minute-to-pixel rule the bars' x values follow.
 */
#include "schedule/bar_strip.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "core/text.h"

namespace lumivox {

BarStrip::BarStrip(const QString& prefix, QWidget* parent) : QWidget(parent)
{
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(prefix + QString::number(i + 1));
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        // Width 0 until setBars; y stays 0, because setBars keeps each label's own y.
        label->setGeometry(0, 0, 0, kBarHeight);
        bars_[i] = label;
    }
}

void BarStrip::setBars(const schedule::BarRow& bars, QColor up, QColor down)
{
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const schedule::Bar& bar = bars[i];
        QLabel* label = bars_[i];
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, bar.colour == schedule::BarColour::Up ? up : down);
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        // A bar of times out of order has a negative width: not drawn.
        const int width = bar.width > 0 ? bar.width : 0;
        label->setGeometry(bar.x, label->y(), width, kBarHeight);
        // A caption wider than its bar would run into the next one's
        // ("00:01:01:02"); the tooltip still gives it.
        const QString caption = fromWindows1252(bar.caption);
        // contentsRect is read after setGeometry above, so the caption is measured against the new
        // width.
        const bool fits = label->fontMetrics().horizontalAdvance(caption) <= label->contentsRect().width();
        label->setText(fits ? caption : QString());
        label->setToolTip(caption);
    }
}

HourScale::HourScale(int rowWidth, QWidget* parent) : QWidget(parent), rowWidth_(rowWidth)
{
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
    setFixedHeight(sizeHint().height());
}

QSize HourScale::sizeHint() const
{
    // The 4 extra pixels are the tick room above the text; paintEvent draws each number at y 4
    // plus the ascent.
    return {rowWidth_, fontMetrics().height() + 4};
}

void HourScale::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    for (int hour = 0; hour <= 24; ++hour) {
        // Where a switching time at the full hour starts its bar.
        const int x = (hour * 60 + 1) * rowWidth_ / 1440;
        const bool labelled = hour % 3 == 0;
        painter.drawLine(x, 0, x, labelled ? 3 : 1);
        if (!labelled)
            continue;
        const QString label = QString::number(hour);
        const int w = metrics.horizontalAdvance(label);
        // The clamp keeps the number inside the widget, e.g. "0" at x 0 and "24" at the right
        // edge, instead of centring it half outside.
        const int left = std::clamp(x - w / 2, 0, width() - w);
        painter.drawText(left, 4 + metrics.ascent(), label);
    }
}

}  // namespace lumivox
