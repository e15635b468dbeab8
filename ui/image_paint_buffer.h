#pragma once
// QCustomPlot's paint buffer as an opaque image instead of a transparent
// pixmap: cleared to the chart's background and drawn on with text drawn as
// text (not from QCustomPlot's label cache), it holds pixel for pixel what the
// chart's export draws onto a white picture. "Ulož" can then save the picture
// on screen instead of drawing the chart again, and showing it is a copy
// rather than a blend over a filled background. An image's pixels can also be
// written directly (see square_markers.h).
#include <QColor>
#include <QImage>
#include <qcustomplot.h>

class TImagePaintBuffer final : public QCPAbstractPaintBuffer {
public:
    TImagePaintBuffer(const QSize& size, double devicePixelRatio, const QColor& background);

    QCPPainter* startPainting() override;
    void draw(QCPPainter* painter) const override;
    // QCustomPlot clears every buffer to transparency before a replot; this
    // one, the only one, takes the background instead.
    void clear(const QColor& color) override;

    const QImage& Image() const { return Buffer; }

protected:
    void reallocateBuffer() override;

private:
    QImage Buffer;
    QColor Background;
};
