#pragma once
// The order in which a regime map's cells are computed, so that its picture
// appears at once and grows sharper: first a coarse grid (every 8th row and
// column), then row after row, rows and columns in interlaced order (those at
// multiples of 8, then of 4, of 2, then the rest), so that each pass halves
// the blocks the rows not yet in are drawn with (map_grid.h).
//
// From rest, a task is one lane group: up to GroupLanes cells of one row, the
// row's parameter shared by the group. A coarse row's last coarse group fills
// its idle lanes with the row's next cells, so no lane idles that the 1-D
// sweep of the row would not leave idle too. A continued map's task is a whole
// row (each row starts from rest and runs along the speeds).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sweep/map_request.h"

// Rows and columns of the coarse pass: those at multiples of this.
inline constexpr std::size_t MapCoarseStride = 8;

// 0 ... n-1 in interlaced order: the multiples of 8 ascending, then those of
// 4 that are left, of 2, then the odd ones.
std::vector<std::size_t> InterlacedOrder(std::size_t n);

struct TMapTask {
    std::size_t Row = 0;
    std::vector<std::size_t> Columns;  // speed indices; a continued task has them all
    bool Coarse = false;               // part of the coarse pass
};

// How many tasks the map has, and task `index` of them (O(rows + columns)).
std::size_t MapTaskCount(const TMapRequest& request);
TMapTask MapTask(const TMapRequest& request, std::size_t index);
