#include "sweep/map_grid.h"

#include "runs/shortest_number.h"
#include "sweep/diagram_table.h"
#include "sweep/map_table.h"
#include "sweep/sweep_csv.h"
#include "sweep/sweep_texts.h"

TMapGrid::TMapGrid(const TMapRequest& request)
    : Speeds(SweepSpeeds(request.Sweep)), Values(MapValues(request)), ParamIndex(request.Settings.Param),
      Cells(Speeds.size() * Values.size()), RowDone(Values.size(), 0)
{
    // Speeds are stamped before any result arrives, so At gives a column's speed even while its
    // cell is NotDone.
    for (std::size_t r = 0; r < Rows(); ++r)
        for (std::size_t c = 0; c < Columns(); ++c) Cells[r * Columns() + c].Speed = Speeds[c];
}

void TMapGrid::Put(const TMapCell& cell)
{
    // Out-of-range positions and unfinished results are dropped, so Done and RowDone count only
    // finished cells.
    if (cell.Row >= Rows() || cell.Column >= Columns() || !cell.Result.Done()) return;
    TSweepRow& at = Cells[cell.Row * Columns() + cell.Column];
    // A cell put twice replaces its result without being counted again, so RowDone[r] == Columns()
    // means row r is complete.
    if (!at.Done()) ++Done, ++RowDone[cell.Row];
    at = cell.Result;
    // Largest only grows, and a replaced cell's old A2 still counts toward it; error cells are
    // kept out of the amplitude scale.
    if (at.Regime != TSweepRegime::Error && at.A2 > Largest) Largest = at.A2;
}

std::optional<TMapGrid::TAt> TMapGrid::ShownAt(std::size_t row, std::size_t column) const
{
    if (At(row, column).Done()) return TAt{row, column};
    // With MapCoarseStride 8, row 13 lies in the block of rows 8..15, so the search runs from row
    // 13 down to row 8.
    const std::size_t blockRow = row - row % MapCoarseStride;
    // Starting at row + 1 and decrementing in the test visits row down to blockRow inclusive, with
    // no unsigned wrap when blockRow is 0.
    for (std::size_t r = row + 1; r-- > blockRow;)
        if (RowDone[r] == Columns()) return TAt{r, column};
    // The block's first row, at the nearest column in before it within the block.
    const std::size_t blockColumn = column - column % MapCoarseStride;
    // For column 13 this checks columns 13 down to 8 of the block's first row, which the coarse
    // pass fills first.
    for (std::size_t c = column + 1; c-- > blockColumn;)
        if (At(blockRow, c).Done()) return TAt{blockRow, c};
    return std::nullopt;
}

std::vector<std::int32_t> TMapGrid::PaletteIndices() const
{
    std::vector<std::int32_t> indices(Cells.size(), -1);
    for (std::size_t r = 0; r < Rows(); ++r)
        for (std::size_t c = 0; c < Columns(); ++c)
            if (const std::optional<TAt> at = ShownAt(r, c))
                indices[r * Columns() + c] = MapPaletteIndex(At(at->Row, at->Column), Largest);
    return indices;
}

std::string TMapGrid::CellText(TAt at) const
{
    // The sweep's read-out is prefixed with the map parameter's symbol and the value of this row.
    std::string value = std::string(MapParamField(ParamIndex).Symbol) + " = " + SixDigitNumber(Values[at.Row]);
    return SweepRowText(At(at.Row, at.Column), value);
}

std::string MapCsv(const TMapGrid& grid)
{
    // The sweep's header with the parameter's column after the speed's.
    std::string csv(SweepCsvHeader.substr(0, SweepCsvHeader.find(',')));
    csv += ',';
    csv += MapParamNames[grid.Param()];
    csv += SweepCsvHeader.substr(SweepCsvHeader.find(','));
    csv += "\r\n";
    // The reservation is a guess of about 140 characters per finished cell, to avoid regrowing a
    // large string.
    csv.reserve(csv.size() + grid.DoneCount() * 140);
    for (std::size_t r = 0; r < grid.Rows(); ++r) {
        for (std::size_t c = 0; c < grid.Columns(); ++c) {
            const TSweepRow& cell = grid.At(r, c);
            // Cells not yet in are left out, so a cancelled map gives a shorter CSV rather than
            // empty rows.
            if (!cell.Done()) continue;
            AppendShortestNumber(csv, cell.Speed);
            csv += ',';
            AppendShortestNumber(csv, grid.Value(r));
            AppendSweepCsvValues(csv, cell);
        }
    }
    return csv;
}
