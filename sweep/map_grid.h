#pragma once
// A regime map as its cells come in, for both front ends: the cells finished
// so far, what is drawn where the others are not yet in, the palette index
// of each cell's drawing (map_table.h), the read-out of a cell and the CSV.
//
// What is drawn at a cell not yet in: the same column of the nearest
// complete row before it within its block of MapCoarseStride rows, else the
// nearest finished cell before it in the block's first row within its block
// of MapCoarseStride columns, else nothing. So after the coarse pass each
// coarse cell is drawn as a block, and as the rows come in (in interlaced
// order) the blocks get narrower and lower until every cell is its own. Only
// finished cells are ever drawn, read out or written to the CSV.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sweep/regime_map.h"

class TMapGrid {
public:
    TMapGrid() = default;
    // An empty grid of the request's rows (parameter values) and columns (speeds).
    explicit TMapGrid(const TMapRequest& request);

    std::size_t Rows() const { return Values.size(); }
    std::size_t Columns() const { return Speeds.size(); }
    std::size_t Param() const { return ParamIndex; }
    double Speed(std::size_t column) const { return Speeds[column]; }
    double Value(std::size_t row) const { return Values[row]; }

    void Put(const TMapCell& cell);
    const TSweepRow& At(std::size_t row, std::size_t column) const { return Cells[row * Columns() + column]; }
    std::size_t DoneCount() const { return Done; }

    struct TAt {
        std::size_t Row, Column;
        bool operator==(const TAt&) const = default;
    };
    // The finished cell drawn at (row, column): itself when it is in.
    std::optional<TAt> ShownAt(std::size_t row, std::size_t column) const;

    // The largest A2 of the finished cells that have numbers (0 for none).
    double LargestA2() const { return Largest; }
    // The palette index drawn at each cell, row by row; -1 where nothing is.
    std::vector<std::int32_t> PaletteIndices() const;

    // "v₀ = 24.5, a = 0.00125, x_min = …, stick-slip": a finished cell's read-out.
    std::string CellText(TAt at) const;

private:
    std::vector<double> Speeds, Values;
    std::size_t ParamIndex = 0;
    std::vector<TSweepRow> Cells;
    std::vector<std::size_t> RowDone;  // finished cells of each row
    std::size_t Done = 0;
    double Largest = 0;
};

// The map's CSV, for "Uložiť body ako CSV…": UTF-8, CR LF line ends, the header
// v0,<parameter name>,x_min,x_max,w_max,A1,A2,regime (the name as in the table
// of fields: CoefA), one row per finished cell, by parameter and then by
// speed, every number in the shortest text that reads back as the same double;
// a "chyba" cell has its speed and value and empty number columns.
std::string MapCsv(const TMapGrid& grid);
