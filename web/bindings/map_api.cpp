// The page's door into the regime map (sweep/regime_map.h), in the sweep's
// WebAssembly module: the panel checks the map's texts and keeps its cells as
// they come in (a TMapGrid: what is drawn where, the read-outs, the CSV); a
// Web Worker computes a task of it, from rest in one call, continued a
// stretch of the row at a time. Texts come in through the input area: the
// eight field texts, the four sweep texts, the three map texts; cells cross
// as doubles, per cell its row, its column and the row's RowDoubles numbers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "sweep/diagram_table.h"
#include "sweep/map_grid.h"
#include "sweep/map_marks.h"
#include "sweep/map_table.h"
#include "sweep/sweep_texts.h"
#include "web/bindings/json_text.h"
#include "web/bindings/map_api.h"
#include "web/bindings/sweep_rows.h"

namespace {

std::optional<TMapRequest> Map;  // the last map that passed the checks (the panel's, or a worker's task's)
TMapGrid Grid;                   // the panel's map as its cells come in
std::vector<TMapCell> Cells;     // of the last task or stretch run here
std::vector<std::int32_t> Palette;

// Map = the texts' map; false with the error box's (or the range message's) text in the output.
bool TakeMap(std::int32_t mode, std::int32_t param, bool& rangeMessage)
{
    Map.reset();
    TRecordingBox box;
    try {
        Map = ReadMapFromInput(mode, param, box);
    } catch (const std::exception& e) {
        Output = ErrorBoxTextOf(&e);
        return false;
    }
    rangeMessage = !Map;
    if (!Map) Output = LastShown(box);
    return Map.has_value();
}

// Cells into Numbers: row, column and RowDoubles numbers each; their count.
std::int32_t PackCells()
{
    Numbers.clear();
    for (const TMapCell& cell : Cells) {
        Numbers.push_back(double(cell.Row));
        Numbers.push_back(double(cell.Column));
        AppendRowNumbers(Numbers, cell.Result);
    }
    return std::int32_t(Cells.size());
}

// The map's tasks run here, into Cells.
void KeepCells(std::vector<TMapCell>&& cells) { std::move(cells.begin(), cells.end(), std::back_inserter(Cells)); }

std::optional<TSweepRequest> RowSweep;  // the continued row under way in this worker ...
TContinuedState RowAt;                  // ... and where it stands
std::size_t RowIndex = 0;

}  // namespace

void AppendMapTables(std::string& json)
{
    json += "\"map\":{\"views\":[";
    for (const std::string_view view : {ViewDiagramName, ViewMapName}) AppendJsonString(json, view), json += ',';
    CloseJson(json, ']');
    json += ",\"inputs\":[";
    for (const TSweepInputRow& input : MapInputs) {
        json += '{';
        AppendJsonText(json, "label", input.Label);
        AppendJsonText(json, "startText", input.StartText);
        AppendJsonText(json, "filter", FilterName(input.Filter));
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"params\":[";
    for (std::size_t i = 0; i < MapParamNames.size(); ++i) {
        json += '{';
        AppendJsonText(json, "name", MapParamNames[i]);
        AppendJsonText(json, "label", MapParamLabel(i));
        AppendJsonText(json, "control", MapParamField(i).Control);
        json += "\"hints\":[";
        for (std::size_t input = 0; input < MapInputs.size(); ++input)
            AppendJsonString(json, MapInputHint(input, i)), json += ',';
        CloseJson(json, ']');
        json += ",";
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"palette\":[";
    for (std::size_t i = 0; i < MapPaletteSize; ++i) AppendJsonString(json, ColourText(MapPaletteColour(i))), json += ',';
    CloseJson(json, ']');
    json += ",\"scale\":[";
    for (int s = 0; s < MapShades; ++s) AppendJsonString(json, ColourText(ShadeOf(MapScaleColour, s))), json += ',';
    CloseJson(json, ']');
    json += ',';
    AppendJsonText(json, "paramLabel", MapParamChoiceLabel);
    AppendJsonText(json, "title", MapTitle);
    AppendJsonText(json, "shadeLegend", MapShadeLegend);
    AppendJsonNumber(json, "shades", MapShades);
    AppendJsonNumber(json, "cellDoubles", 2 + RowDoubles);
    CloseJson(json, '}');
    json += ',';
}

extern "C" {

// The keystroke filter of map input `input` (0 from, 1 to, 2 count): input
// area = the input's text as UTF-16. Returns 1 when the typed character may pass.
EMSCRIPTEN_KEEPALIVE std::int32_t KeyPassesInMapInput(std::int32_t input, std::int32_t key, std::int32_t selectionStart)
{
    if (input < 0 || input >= std::int32_t(MapInputs.size())) return 0;
    return KeyPassesOnInput(MapInputs[std::size_t(input)].Filter, key, selectionStart);
}

// "Spustiť" with "Mapa" chosen: input area = the eight field texts, the four
// sweep texts, the three map texts; `mode` as the sweep's, `param` into the
// map's parameters. Returns 0 when the map may run (an empty grid of it is
// kept here; MapSummary, MapCurves tell of it), 1 for the range message and
// 2 for the error box, with the box's text in the output.
EMSCRIPTEN_KEEPALIVE std::int32_t ReadMap(std::int32_t mode, std::int32_t param)
{
    bool rangeMessage = false;
    Grid = TMapGrid();
    if (!TakeMap(mode, param, rangeMessage)) return rangeMessage ? 1 : 2;
    Grid = TMapGrid(*Map);
    return 0;
}

// The last map that passed: rows, columns, steps per cell, tasks, mode.
EMSCRIPTEN_KEEPALIVE const double* MapSummary()
{
    Numbers.assign(5, 0);
    if (Map)
        Numbers = {double(Map->Settings.Count), double(Map->Sweep.Settings.Count), double(Map->Sweep.Settings.Steps),
                   double(MapTaskCount(*Map)), double(static_cast<int>(Map->Sweep.Settings.Mode))};
    return Numbers.data();
}

// Its speeds, then its values (columns + rows doubles).
EMSCRIPTEN_KEEPALIVE const double* MapAxes()
{
    Numbers.clear();
    for (std::size_t c = 0; c < Grid.Columns(); ++c) Numbers.push_back(Grid.Speed(c));
    for (std::size_t r = 0; r < Grid.Rows(); ++r) Numbers.push_back(Grid.Value(r));
    return Numbers.data();
}

// Its analytic curves: MarkCurvePoints points, each value, v_H, v_S (NaN where none).
EMSCRIPTEN_KEEPALIVE const double* MapCurvePoints()
{
    Numbers.clear();
    if (!Map) return Numbers.data();
    const TMapCurves curves = MapCurves(*Map);
    for (std::size_t i = 0; i < curves.Values.size(); ++i)
        Numbers.insert(Numbers.end(), {curves.Values[i], curves.Instability[i], curves.StickSlip[i]});
    return Numbers.data();
}

// In a worker: task `task` of the map from rest (input area as for ReadMap).
// Returns the number of cells (MapCells, MapCellMessage), or -1 with the
// error box's text in the output.
EMSCRIPTEN_KEEPALIVE std::int32_t RunMapPart(std::int32_t mode, std::int32_t param, std::int32_t task)
{
    Cells.clear();
    bool rangeMessage = false;
    if (!TakeMap(mode, param, rangeMessage) || task < 0 || std::size_t(task) >= MapTaskCount(*Map)) return -1;
    RunMapTask(*Map, MapTask(*Map, std::size_t(task)), &StartControl(), KeepCells);
    return PackCells();
}

// In a worker: the row of continued task `task` from its first speed, from
// rest (input area as for ReadMap). Returns the row, or -1 with the error
// box's text in the output; MapRowStretch runs it on.
EMSCRIPTEN_KEEPALIVE std::int32_t BeginMapRow(std::int32_t mode, std::int32_t param, std::int32_t task)
{
    RowSweep.reset();
    RowAt = {};
    bool rangeMessage = false;
    if (!TakeMap(mode, param, rangeMessage) || task < 0 || std::size_t(task) >= MapTaskCount(*Map)) return -1;
    RowIndex = MapTask(*Map, std::size_t(task)).Row;
    RowSweep = MapRowRequest(*Map, RowIndex);
    return std::int32_t(RowIndex);
}

// The row's next `count` speeds, each from where the one before ended: their
// cells (MapCells, MapCellMessage) in the order they ran; 0 once all are done.
EMSCRIPTEN_KEEPALIVE std::int32_t MapRowStretch(std::int32_t count)
{
    Cells.clear();
    if (!RowSweep) return 0;
    const std::size_t columns = std::size_t(RowSweep->Settings.Count);
    const bool down = RowSweep->Settings.Mode == TSweepMode::ContinuedDown;
    const std::size_t first = RowAt.Next;
    std::vector<TSweepRow> rows = RunContinuedStretch(*RowSweep, RowAt, std::size_t(std::max(count, 0)), &StartControl());
    for (std::size_t n = 0; n < rows.size(); ++n)
        Cells.push_back({RowIndex, down ? columns - 1 - (first + n) : first + n, std::move(rows[n])});
    return PackCells();
}

EMSCRIPTEN_KEEPALIVE const double* MapCells() { return Numbers.data(); }

// The message of cell `index` of the last task or stretch ("" unless "chyba").
EMSCRIPTEN_KEEPALIVE const char* MapCellMessage(std::int32_t index)
{
    return index >= 0 && std::size_t(index) < Cells.size() ? Cells[std::size_t(index)].Result.Message.c_str() : "";
}

// Cells that came in to the panel: input area = their count, then each
// cell's doubles as MapCells gives them, then each one's message.
EMSCRIPTEN_KEEPALIVE void MapPut()
{
    TInputReader reader;
    std::vector<TMapCell> cells(reader.Word());
    for (TMapCell& cell : cells) {
        cell.Row = std::size_t(reader.Number());
        cell.Column = std::size_t(reader.Number());
        cell.Result = ReadRowNumbers(reader);
    }
    for (TMapCell& cell : cells) {
        cell.Result.Message = reader.Text();
        Grid.Put(cell);
    }
}

// The numbers of the finished cell at (row, column), as MapCells gives a
// cell's after its row and column (the panel's settled motion of a cell).
EMSCRIPTEN_KEEPALIVE const double* MapCellRow(std::int32_t row, std::int32_t column)
{
    Numbers.clear();
    if (row >= 0 && column >= 0 && std::size_t(row) < Grid.Rows() && std::size_t(column) < Grid.Columns())
        AppendRowNumbers(Numbers, Grid.At(std::size_t(row), std::size_t(column)));
    Numbers.resize(RowDoubles, 0);
    return Numbers.data();
}

// The palette index drawn at each cell, row by row (-1 where nothing is).
EMSCRIPTEN_KEEPALIVE const std::int32_t* MapPalette()
{
    Palette = Grid.PaletteIndices();
    return Palette.data();
}

EMSCRIPTEN_KEEPALIVE double MapLargestA2() { return Grid.LargestA2(); }
EMSCRIPTEN_KEEPALIVE std::int32_t MapDoneCount() { return std::int32_t(Grid.DoneCount()); }

// The cell drawn at (row, column), as row * columns + column; -1 for none.
EMSCRIPTEN_KEEPALIVE std::int32_t MapShownAt(std::int32_t row, std::int32_t column)
{
    if (row < 0 || column < 0 || std::size_t(row) >= Grid.Rows() || std::size_t(column) >= Grid.Columns()) return -1;
    const auto at = Grid.ShownAt(std::size_t(row), std::size_t(column));
    return at ? std::int32_t(at->Row * Grid.Columns() + at->Column) : -1;
}

// The read-out of the finished cell (row, column) in the output; its length.
EMSCRIPTEN_KEEPALIVE std::int32_t MapCellText(std::int32_t row, std::int32_t column)
{
    Output = Grid.CellText({std::size_t(row), std::size_t(column)});
    return std::int32_t(Output.size());
}

// The map's CSV (its finished cells) in the output; its length.
EMSCRIPTEN_KEEPALIVE std::int32_t MapCsvText()
{
    Output = MapCsv(Grid);
    return std::int32_t(Output.size());
}

// A value as it is typed into its field.
EMSCRIPTEN_KEEPALIVE std::int32_t MapValueText(double value)
{
    Output = TypedValueText(value);
    return std::int32_t(Output.size());
}

}  // extern "C"
