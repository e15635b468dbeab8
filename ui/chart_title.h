#pragma once
// A chart's title: QCustomPlot's text element, measured and shaped once for
// its text. The layout asks for its size two or three times per drawing, and
// each time QCustomPlot measured the title anew, as it shaped it anew to draw.
#include <qcustomplot.h>

#include <optional>

#include "ui/laid_out_text.h"

class TChartTitle final : public QCPTextElement {
public:
    TChartTitle(QCustomPlot* plot, const QString& text, const QFont& font);

protected:
    void draw(QCPPainter* painter) override;
    QSize minimumOuterSizeHint() const override;
    QSize maximumOuterSizeHint() const override;

private:
    // What the sizes follow from, and the sizes found for it.
    struct TMeasuredFor {
        QFont Font;
        QString Text;
        QMargins Margins;
        bool operator==(const TMeasuredFor&) const = default;
    };
    struct TSizes {
        TMeasuredFor For;
        QSize Minimum;
        QSize Maximum;
    };
    const TSizes& Sizes() const;

    mutable std::optional<TSizes> Measured;
    TLaidOutTexts Texts;
};
