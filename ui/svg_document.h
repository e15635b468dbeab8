#pragma once
// A paint device that records what is painted on it as an SVG document:
// shapes as shapes, text as text (selectable and editable in a drawing
// program), clipping as clip paths. It knows what the charts draw: solid and
// dashed pens, solid brushes, paths, rectangles, lines, text and pixmaps.
#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class TSvgPaintEngine;

class TSvgDocument final : public QPaintDevice {
public:
    // `size` in pixels at 96 dpi; `title` goes into the document's <title>.
    TSvgDocument(QSize size, const QString& title);
    ~TSvgDocument() override;

    QPaintEngine* paintEngine() const override;

    // The whole document; complete once the painter on it has ended.
    QByteArray Bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize Size;
    std::unique_ptr<TSvgPaintEngine> Engine;
};
