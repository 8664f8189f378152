#include "widgets/widgets.h"

#include <QCoreApplication>

#include <QAbstractButton>

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

#include "core/text.h"
#include "help/help_panel.h"

namespace lumivox {

ShapeWidget::ShapeWidget(const QString& name, QColor color, QWidget* parent)
    : QWidget(parent), color_(color)
{
    setObjectName(name);
    setFixedSize(9, 9);
}

void ShapeWidget::setColor(QColor color)
{
    color_ = color;
    update();
}

void ShapeWidget::setShape(Shape shape)
{
    shape_ = shape;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, shape_ == Shape::Circle);
    painter.setPen(Qt::black);
    painter.setBrush(color_);
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (shape_ == Shape::Circle)
        painter.drawEllipse(r);
    else
        painter.drawRect(r);
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString ElidedLabel::shownText() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // Left-aligned, so a centred text is not cut at both ends.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect().adjusted(margin(), margin(), -margin(), -margin()), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
}

namespace {
constexpr int kPanelWidths[PanelStatusBar::kPanels] = {100, 50, 60, 60, 0, 80, 185, 70, 60, 65, 65, 50, 50, 50};
constexpr bool kPanelCentred[PanelStatusBar::kPanels] = {true, true, true, true, false, false, true,
                                                          true, true, true, true, false, false, false};

// The identity, firmware, date and time: what a user reads the bar for.
constexpr int kKeptPanels = 4;

// A panel wants its documented width. The first four never give way (and
// grow for a longer text, up to twice that width: the text comes from the
// line and must not widen the window); the others shrink when the window is
// narrower than all fourteen together, an empty one first: at the designed
// window width the fourteen do not fit, and most of the time the failure and
// last-frame panels have nothing to show.
class PanelLabel : public ElidedLabel {
public:
    PanelLabel(int width, bool kept, QWidget* parent) : ElidedLabel(parent), width_(width), kept_(kept) {}
    QSize sizeHint() const override { return {keptWidth(), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {kept_ ? keptWidth() : 0, QLabel::minimumSizeHint().height()}; }

private:
    int keptWidth() const
    {
        if (!kept_ && text().isEmpty())
            return std::min(width_, 2 * frameWidth() + fontMetrics().averageCharWidth());
        if (!kept_)
            return width_;
        const int padding = 2 * (frameWidth() + margin()) + fontMetrics().averageCharWidth();
        return std::clamp(fontMetrics().horizontalAdvance(text()) + padding, width_, 2 * width_);
    }

    int width_;
    bool kept_;
};

}  // namespace

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    for (int i = 0; i < kPanels; ++i) {
        auto* label = new PanelLabel(kPanelWidths[i], i < kKeptPanels, this);
        label->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i));
        label->setAlignment((kPanelCentred[i] ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        label->setVisible(kPanelWidths[i] > 0);
        addWidget(label, i == kPanels - 1 ? 1 : 0);
        panels_[i] = label;
    }
    panels_[0]->setText(QStringLiteral("Keine Verbindung"));
}

QString PanelStatusBar::panelText(int panel) const
{
    return panel >= 0 && panel < kPanels ? panels_[panel]->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < kPanels)
        panels_[panel]->setText(text);
}

int PanelStatusBar::panelWidth(int panel) const
{
    return panel >= 0 && panel < kPanels ? kPanelWidths[panel] : 0;
}

Qt::Alignment PanelStatusBar::panelAlignment(int panel) const
{
    return panel >= 0 && panel < kPanels ? panels_[panel]->alignment() : Qt::Alignment();
}

QLabel* PanelStatusBar::panel(int panel) const
{
    return panel >= 0 && panel < kPanels ? panels_[panel] : nullptr;
}

const QStringList& arrowItemsUpStopDown()
{
    static const QStringList items{QStringLiteral("↑"), QStringLiteral("●"), QStringLiteral("↓")};
    return items;
}

const QStringList& arrowItemsUpDown()
{
    static const QStringList items{QStringLiteral("↑"), QStringLiteral("↓")};
    return items;
}

QFont windowFont()
{
    // Arial-metric text at the size of the classic 8-point dialog font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont fixedPitchFont()
{
    // Courier New where there is one (every Windows), so the columns look as
    // the controllers' installers know them. Windows without it (wine) gets
    // its metric twin; elsewhere the system's fixed-pitch font.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const char* const families[] = {
        "Courier New",
#ifdef Q_OS_WIN
        "Liberation Mono", "DejaVu Sans Mono",
#endif
    };
    for (const char* family : families)
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font = QFont(QString::fromLatin1(family));
            break;
        }
    font.setFixedPitch(true);
    font.setPointSize(9);
    return font;
}

void setItems(QComboBox* combo, const ItemList& items)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items)
        texts.push_back(fromWindows1252(item));
    combo->clear();
    combo->addItems(texts);
}

void setItems(QListWidget* list, const ItemList& items)
{
    list->clear();
    for (const auto& item : items)
        list->addItem(fromWindows1252(item));
}

QEvent::Type HelpRequestEvent::type()
{
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
}

void makeHelpButton(QAbstractButton* button)
{
    styleHelpButton(button);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        HelpRequestEvent request(button->objectName());
        QCoreApplication::sendEvent(button->window(), &request);
    });
}

}  // namespace lumivox
