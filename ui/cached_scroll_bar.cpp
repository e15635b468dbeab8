#include "ui/cached_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>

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

void TCachedScrollBar::paintEvent(QPaintEvent* event)
{
    // Hovered or pressed, the bar shows parts the option here does not.
    if (underMouse() || MouseDown) {
        PictureLook.reset();
        QScrollBar::paintEvent(event);
        return;
    }
    const QStyleOptionSlider option = Option();
    const TLook look = LookOf(option);
    if (look != PictureLook) {
        PictureLook.reset();
        const qreal ratio = look.PixelRatio;
        QImage picture((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            initPainter(&painter);  // pen, font and background as on the widget
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        }
        if (!EveryPixelOpaque(picture)) {
            QScrollBar::paintEvent(event);
            return;
        }
        // Opaque pixels are copied, not blended, when shown.
        Picture = picture.convertToFormat(QImage::Format_RGB32);
        PictureLook = look;
    }
    QPainter(this).drawImage(0, 0, Picture);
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
