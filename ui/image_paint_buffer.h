#pragma once
// QCustomPlot's paint buffer as a QImage instead of a QPixmap. Both are drawn
// on and composed by the same raster engine, so the pixels are the same; an
// image's pixels can also be written directly (see square_markers.h).
#include <QImage>
#include <qcustomplot.h>

class TImagePaintBuffer final : public QCPAbstractPaintBuffer {
public:
    TImagePaintBuffer(const QSize& size, double devicePixelRatio);

    QCPPainter* startPainting() override;
    void draw(QCPPainter* painter) const override;
    void clear(const QColor& color) override;

protected:
    void reallocateBuffer() override;

private:
    QImage Buffer;
};
