#include "sweep/map_order.h"

#include <algorithm>
#include <stdexcept>

#include "sweep/lanes.h"

namespace {

// 3 for the multiples of 8 (0 included), 2 for the other multiples of 4, ...
int LevelOf(std::size_t i)
{
    if (i % 8 == 0) return 3;
    if (i % 4 == 0) return 2;
    return i % 2 == 0 ? 1 : 0;
}

std::size_t GroupsOf(std::size_t cells) { return (cells + GroupLanes - 1) / GroupLanes; }

struct TShape {
    std::size_t Rows, Columns;
    std::size_t CoarseRows;    // rows at multiples of 8
    std::size_t CoarseGroups;  // lane groups of a coarse row's coarse pass
    std::size_t Groups;        // lane groups of a whole row
};

TShape ShapeOf(const TMapRequest& request)
{
    TShape s;
    s.Rows = std::size_t(request.Settings.Count);
    s.Columns = std::size_t(request.Sweep.Settings.Count);
    s.CoarseRows = (s.Rows + MapCoarseStride - 1) / MapCoarseStride;
    s.CoarseGroups = GroupsOf((s.Columns + MapCoarseStride - 1) / MapCoarseStride);
    s.Groups = GroupsOf(s.Columns);
    return s;
}

// Cells [first, last) of a row in interlaced column order.
std::vector<std::size_t> ColumnsOf(const TShape& s, std::size_t first, std::size_t last)
{
    const std::vector<std::size_t> order = InterlacedOrder(s.Columns);
    last = std::min(last, order.size());
    return {order.begin() + std::ptrdiff_t(first), order.begin() + std::ptrdiff_t(last)};
}

}  // namespace

std::vector<std::size_t> InterlacedOrder(std::size_t n)
{
    std::vector<std::size_t> order;
    order.reserve(n);
    for (int level = 3; level >= 0; --level)
        for (std::size_t i = 0; i < n; ++i)
            if (LevelOf(i) == level) order.push_back(i);
    return order;
}

std::size_t MapTaskCount(const TMapRequest& request)
{
    const TShape s = ShapeOf(request);
    if (request.Sweep.Settings.Mode != TSweepMode::FromRest) return s.Rows;
    // Every row's groups, once each; a coarse row's first groups in the coarse pass.
    return s.Rows * s.Groups;
}

TMapTask MapTask(const TMapRequest& request, std::size_t index)
{
    const TShape s = ShapeOf(request);
    const std::vector<std::size_t> rows = InterlacedOrder(s.Rows);
    TMapTask task;
    if (request.Sweep.Settings.Mode != TSweepMode::FromRest) {
        task.Row = rows.at(index);
        task.Columns = ColumnsOf(s, 0, s.Columns);
        std::sort(task.Columns.begin(), task.Columns.end());
        return task;
    }
    // The coarse pass: the coarse rows (first in interlaced order), each its
    // first CoarseGroups groups.
    if (index < s.CoarseRows * s.CoarseGroups) {
        const std::size_t group = index % s.CoarseGroups;
        task.Row = rows[index / s.CoarseGroups];
        task.Columns = ColumnsOf(s, group * GroupLanes, (group + 1) * GroupLanes);
        task.Coarse = true;
        return task;
    }
    // Then each row's other groups, rows in interlaced order.
    index -= s.CoarseRows * s.CoarseGroups;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t first = r < s.CoarseRows ? s.CoarseGroups : 0;
        const std::size_t groups = s.Groups - first;
        if (index < groups) {
            task.Row = rows[r];
            task.Columns = ColumnsOf(s, (first + index) * GroupLanes, (first + index + 1) * GroupLanes);
            return task;
        }
        index -= groups;
    }
    throw std::out_of_range("MapTask");
}
