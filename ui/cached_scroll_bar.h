#pragma once
// A scroll bar that keeps its last picture and shows it again while all the
// style draws it from is the same. The output area's bar is drawn anew at
// every click that changes the log, most often with the slider on the same
// pixels, and the style's gradient fills make one drawing cost about as much
// as repainting a chart. The picture of the bar with nothing to scroll is
// kept as well: every log that starts over (each new step sequence) comes
// back to it.
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <optional>

class TCachedScrollBar : public QScrollBar {
public:
    explicit TCachedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the style's picture of the bar follows from: the option's state
    // and the places of its parts, not the values behind them.
    struct TLook {
        const QStyle* Style = nullptr;
        qreal PixelRatio = 1;
        qint64 Palette = 0;
        QRect Rect;
        QStyle::State State;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        Qt::Orientation Orientation = Qt::Vertical;
        bool UpsideDown = false;
        QRect Groove, Slider, AddLine, SubLine, AddPage, SubPage;
        bool AtMinimum = false, AtMaximum = false;
        bool operator==(const TLook&) const = default;
    };
    QStyleOptionSlider Option() const;
    TLook LookOf(const QStyleOptionSlider& option) const;
    std::optional<QImage> Draw(const QStyleOptionSlider& option) const;

    // A picture is kept only when the style paints every pixel of it
    // opaquely, so that showing it gives what painting anew would.
    struct TKeptPicture {
        std::optional<TLook> Look;
        QImage Picture;
    };
    TKeptPicture Latest, NothingToScroll;
    bool MouseDown = false;
};
