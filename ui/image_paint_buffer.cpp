#include "ui/image_paint_buffer.h"

TImagePaintBuffer::TImagePaintBuffer(const QSize& size, double devicePixelRatio, const QColor& background)
    : QCPAbstractPaintBuffer(size, devicePixelRatio), Background(background)
{
    TImagePaintBuffer::reallocateBuffer();
}

QCPPainter* TImagePaintBuffer::startPainting()
{
    auto* painter = new QCPPainter(&Buffer);
    // As the export draws: tick labels as text onto the picture, not as
    // cached pictures of text, whose antialiased edges come out otherwise.
    painter->setMode(QCPPainter::pmNoCaching);
    return painter;
}

void TImagePaintBuffer::draw(QCPPainter* painter) const
{
    if (painter && painter->isActive()) painter->drawImage(QPointF(0, 0), Buffer);
}

void TImagePaintBuffer::clear(const QColor& /*color*/) { Buffer.fill(Background); }

void TImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    Buffer = QImage(mSize * mDevicePixelRatio, QImage::Format_RGB32);
    Buffer.setDevicePixelRatio(mDevicePixelRatio);
    Buffer.fill(Background);  // what shows before the first replot
}
