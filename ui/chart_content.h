#pragma once
// What a chart's menu reads from the chart it belongs to: its points as CSV
// and the read-out under the pointer.
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <string>

// The read-out under the mouse: its text, and the area of the chart within
// which it holds (moving out of it takes the read-out away).
struct TReadout {
    QString Text;
    QRect Area;
};

struct TChartContent {
    std::function<std::string()> Csv;                              // "Uložiť body ako CSV…"
    std::function<std::optional<TReadout>(QPoint pos)> ReadoutAt;  // nothing where no point is near
};
