#pragma once
// A run's trajectory as CSV: UTF-8 with CR LF line ends as the program's
// other CSVs, the header t,x,v,w,f (time, position, velocity, relative
// velocity, friction) and one row per index from 1, every number in the
// shortest text that reads back as the same double.
#include <array>
#include <string>
#include <vector>

#include "model/chart_table.h"
#include "runs/ports.h"

// Takes the run's points as the charts do (every column of the trajectory is
// on some chart) and gives them back by index.
class TTrajectoryPoints final : public TChartSlots {
public:
    void ClearSeries(int slot) override;
    void AddPoint(int slot, double x, double y) override;
    std::string Csv() const;

private:
    std::array<std::vector<std::pair<double, double>>, ChartCount> Points;
};
