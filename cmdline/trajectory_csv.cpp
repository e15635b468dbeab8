/*
 * TTrajectoryPoints collects each chart slot's points as the run adds them. Slots count from 1,
 * and a slot out of range throws through at(). Csv joins the points by index into rows of the five
 * columns.
 */
#include "cmdline/trajectory_csv.h"

#include <algorithm>

#include "runs/shortest_number.h"

namespace {

// The columns of a row, in the order of the header.
constexpr TTrajectoryColumn Columns[] = {TTrajectoryColumn::Time, TTrajectoryColumn::Position,
                                         TTrajectoryColumn::Velocity, TTrajectoryColumn::RelVelocity,
                                         TTrajectoryColumn::Friction};
constexpr const char* Header = "t,x,v,w,f\r\n";

}  // namespace

void TTrajectoryPoints::ClearSeries(int slot) { Points.at(std::size_t(slot - 1)).clear(); }

void TTrajectoryPoints::AddPoint(int slot, double x, double y) { Points.at(std::size_t(slot - 1)).emplace_back(x, y); }

std::string TTrajectoryPoints::Csv() const
{
    // Only as many rows as the shortest series, so that every slot has a point at each index.
    std::size_t rows = Points[0].size();
    for (const auto& series : Points) rows = std::min(rows, series.size());
    std::string csv = Header;
    csv.reserve(csv.size() + rows * 100);
    for (std::size_t i = 0; i < rows; ++i) {
        for (const TTrajectoryColumn column : Columns) {
            if (column != Columns[0]) csv += ',';
            // The first chart that shows the column gives its value.
            for (const TChartRow& chart : ChartTable) {
                // Safe to index before the check, since i is below every series' size.
                const auto& point = Points[std::size_t(chart.Slot - 1)][i];
                if (chart.X == column || chart.Y == column) {
                    // The column is the chart's x, which is the first of the pair, or its y, the
                    // second.
                    AppendShortestNumber(csv, chart.X == column ? point.first : point.second);
                    break;
                }
            }
        }
        csv += "\r\n";
    }
    return csv;
}
