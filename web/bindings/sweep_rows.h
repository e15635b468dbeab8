// What the sweep's, the regime map's and the settled motion's exports
// (sweep_api.cpp, map_api.cpp, settled_api.cpp) share in the sweep module:
// rows packed as doubles both ways, the request's texts read from the input
// area, and the progress of the call under way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runs/memory_sinks.h"
#include "sweep/map_request.h"
#include "sweep/sweep.h"
#include "sweep/sweep_request.h"
#include "web/bindings/binding_io.h"

// A row as the page holds it: speed, x_min, x_max, w_max, A1, A2, the state
// after the last step, and the regime's number (TSweepRegime).
inline constexpr std::size_t RowDoubles = 9;

// The doubles the last call hands the page (PartRows, MapCells, ...).
extern std::vector<double> Numbers;

// A row's RowDoubles doubles, appended to `into`.
void AppendRowNumbers(std::vector<double>& into, const TSweepRow& row);
// A row's numbers as AppendRowNumbers wrote them (the message comes apart).
TSweepRow ReadRowNumbers(TInputReader& reader);

// The eight field texts and the four sweep texts from the input area.
TFieldTexts ReadFieldTexts(TInputReader& reader);
TSweepTexts ReadSweepTexts(TInputReader& reader);
// The request from both, as "Vykresli" reads it.
std::optional<TSweepRequest> ReadRequestFromInput(TSweepMode mode, TMessageBox& box);
// A map's request: both, then the map's three texts (from, to, count);
// `mode` as ModeOf takes it, `param` indexes the map's parameters.
std::optional<TMapRequest> ReadMapFromInput(std::int32_t mode, std::int32_t param, TMessageBox& box);

// The message the request's checks showed, if any.
std::string LastShown(const TRecordingBox& box);

TSweepMode ModeOf(std::int32_t mode);

// The control of the part, stretch or task under way: its counters start at
// 0, and the module's onProgress(laneSteps) hears of it every few thousand steps.
TSweepControl& StartControl();
