/*
 * Builds a chart panel's menu content from two lambdas that capture the chart by reference, so the
 * chart must outlive the content. One writes the points as CSV; the other gives the read-out for a
 * mouse position.
 */
#include "ui/panel_content.h"

#include "ui/chart_panel.h"
#include "ui/point_readout.h"
#include "ui/points_csv.h"
#include "ui/qt_text.h"

TChartContent PanelContent(const TChartPanel& chart, const TChartRow& row)
{
    const QString x = QtText(row.XQuantity), y = QtText(row.YQuantity);
    return {
        [&chart, x, y] { return PanelPointsCsv(chart, x, y); },
        [&chart, x, y](QPoint pos) -> std::optional<TReadout> {
            const int r = int(ReadoutRadius);
            // The square spans 2r+1 pixels each way around pos: with r = 3 it is 7×7 and starts at
            // pos - (3, 3).
            const QRect around(pos - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
            const TReadTarget target = ReadTargetOf(chart, pos);
            if (target.What == TReadTarget::Mark) return TReadout{chart.Mark()->Readout, around};
            if (target.What == TReadTarget::Nothing) return std::nullopt;
            return TReadout{ReadoutText(chart.PointAt(int(target.Index)), x, y), around};
        },
    };
}
