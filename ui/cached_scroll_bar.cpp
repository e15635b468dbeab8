#include "ui/cached_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

TCachedScrollBar::TCachedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

// As QScrollBar paints itself when neither hovered nor pressed.
QStyleOptionSlider TCachedScrollBar::Option() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    return option;
}

TCachedScrollBar::TLook TCachedScrollBar::LookOf(const QStyleOptionSlider& option) const
{
    const QStyle* const s = style();
    const auto part = [&](QStyle::SubControl control) {
        return s->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
    };
    TLook look;
    look.Style = s;
    look.PixelRatio = devicePixelRatioF();
    look.Palette = option.palette.cacheKey();
    look.Rect = option.rect;
    look.State = option.state;
    look.Direction = option.direction;
    look.Orientation = option.orientation;
    look.UpsideDown = option.upsideDown;
    look.Groove = part(QStyle::SC_ScrollBarGroove);
    look.Slider = part(QStyle::SC_ScrollBarSlider);
    look.AddLine = part(QStyle::SC_ScrollBarAddLine);
    look.SubLine = part(QStyle::SC_ScrollBarSubLine);
    look.AddPage = part(QStyle::SC_ScrollBarAddPage);
    look.SubPage = part(QStyle::SC_ScrollBarSubPage);
    // A style may draw an arrow that can go no further as disabled.
    look.AtMinimum = option.sliderValue == option.minimum;
    look.AtMaximum = option.sliderValue == option.maximum;
    return look;
}

namespace {

// Qt's raster engine hands a fill of 96 rows or more to a pool of threads;
// on a machine where waking them costs more than the fill itself (two
// cores), drawing in strips of fewer rows is about four times faster.
constexpr int StripRows = 90;

bool EveryPixelOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

// The style's picture of the bar, drawn strip by strip onto transparency;
// none when some pixel is not opaque: showing it would then differ from
// drawing over what lies beneath.
std::optional<QImage> TCachedScrollBar::Draw(const QStyleOptionSlider& option) const
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QImage picture(pixels, QImage::Format_RGB32);
    const int stripRows = std::max(1, int(StripRows / ratio));  // in widget pixels
    for (int top = 0; top < height(); top += stripRows) {
        const int firstPixel = int(top * ratio);
        const int lastPixel = std::min(pixels.height(), int((top + stripRows) * ratio));
        QImage strip(pixels.width(), lastPixel - firstPixel, QImage::Format_ARGB32_Premultiplied);
        strip.setDevicePixelRatio(ratio);
        strip.fill(Qt::transparent);
        {
            QPainter painter(&strip);
            initPainter(&painter);  // pen, font and background as on the widget
            painter.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        }
        if (!EveryPixelOpaque(strip)) return std::nullopt;
        // Opaque premultiplied pixels are RGB32 pixels bit for bit.
        for (int y = 0; y < strip.height(); ++y)
            std::memcpy(picture.scanLine(firstPixel + y), strip.constScanLine(y), std::size_t(strip.bytesPerLine()));
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void TCachedScrollBar::paintEvent(QPaintEvent* event)
{
    // Hovered or pressed, the bar shows parts the option here does not.
    if (underMouse() || MouseDown) {
        Latest.Look.reset();
        NothingToScroll.Look.reset();
        QScrollBar::paintEvent(event);
        return;
    }
    const QStyleOptionSlider option = Option();
    const TLook look = LookOf(option);
    TKeptPicture& kept = option.maximum == option.minimum ? NothingToScroll : Latest;
    if (look != kept.Look) {
        kept.Look.reset();
        std::optional<QImage> picture = Draw(option);
        if (!picture) {
            QScrollBar::paintEvent(event);
            return;
        }
        kept.Picture = std::move(*picture);
        kept.Look = look;
    }
    QPainter(this).drawImage(0, 0, kept.Picture);
}

void TCachedScrollBar::mousePressEvent(QMouseEvent* event)
{
    MouseDown = true;
    QScrollBar::mousePressEvent(event);
}

void TCachedScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    MouseDown = event->buttons() != Qt::NoButton;
    QScrollBar::mouseReleaseEvent(event);
    update();  // back from the pressed look
}
