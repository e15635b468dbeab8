#include "ui/panel_content.h"

#include "model/chart_readout.h"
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
            const QRect around(pos - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1));
            // The mark lies over the points, so it is read first.
            if (const auto& mark = chart.Mark()) {
                const TPixelPoint at{chart.xAxis->coordToPixel(mark->At.x()), chart.yAxis->coordToPixel(mark->At.y())};
                if (WithinReadout(at, {double(pos.x()), double(pos.y())})) return TReadout{mark->Readout, around};
            }
            const std::optional<int> nearest = NearestPoint(chart, pos);
            if (!nearest) return std::nullopt;
            return TReadout{ReadoutText(chart.PointAt(*nearest), x, y), around};
        },
    };
}
