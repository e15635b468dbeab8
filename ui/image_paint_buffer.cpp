#include "ui/image_paint_buffer.h"

TImagePaintBuffer::TImagePaintBuffer(const QSize& size, double devicePixelRatio)
    : QCPAbstractPaintBuffer(size, devicePixelRatio)
{
    TImagePaintBuffer::reallocateBuffer();
}

QCPPainter* TImagePaintBuffer::startPainting() { return new QCPPainter(&Buffer); }

void TImagePaintBuffer::draw(QCPPainter* painter) const
{
    if (painter && painter->isActive()) painter->drawImage(QPointF(0, 0), Buffer);
}

void TImagePaintBuffer::clear(const QColor& color) { Buffer.fill(color); }

// The format a raster pixmap takes once filled with a transparent colour, as
// every buffer is before each replot.
void TImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    Buffer = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    Buffer.setDevicePixelRatio(mDevicePixelRatio);
}
