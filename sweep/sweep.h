#pragma once
// The belt-speed sweep: for each of many belt speeds, the program's own
// integration (same right-hand side, same step formulas, bit for bit) over
// many steps, and what its last fifth shows: the extremes of the position, the
// largest relative velocity, the amplitude in two halves and the regime they
// make. Plain C++ without Qt, for the desktop window and the page alike.
//
// A front end reads its inputs with ReadSweepRequest (on bad input it shows
// the message and runs nothing), runs RunSweep on a thread of its own with a
// TSweepControl, polls the control's counters for its progress bar, sets
// Cancel for "Zrušiť", and draws the rows that are Done() with the marks of
// sweep_marks.h; SweepCsv (sweep_csv.h) gives the rows' CSV and
// sweep_texts.h every Slovak text. The page splits a sweep from rest over its
// Web Workers with RunSweepPart.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/message_box.h"
#include "model/model_params.h"

// How each speed starts: every one from rest, or from the final state of the
// speed before it, taken in ascending or in descending order.
enum class TSweepMode { FromRest, ContinuedUp, ContinuedDown };

inline constexpr std::int32_t SweepCountMin = 2;
inline constexpr std::int32_t SweepCountMax = 2000;
inline constexpr std::int32_t SweepStepsMin = 10;
inline constexpr std::int32_t SweepStepsMax = 10000000;

struct TSweepSettings {
    double From = 1;
    double To = 30;
    std::int32_t Count = 200;
    std::int32_t Steps = 100000;
    TSweepMode Mode = TSweepMode::FromRest;
};

// A sweep that passed every check: the base parameters (SpringRatio set; the
// belt speed and the step count of the main window take no part) and the
// settings. Made only by ReadSweepRequest and MakeSweepRequest.
struct TSweepRequest {
    TModelParams Params;
    TSweepSettings Settings;
};

// The texts of the sweep inputs, in the order of SweepInputs (sweep_texts.h).
struct TSweepTexts {
    std::string From, To, Count, Steps;
};
TSweepTexts StartSweepTexts();

// The speeds of a sweep in ascending order, as numpy.linspace(from, to, count)
// makes them: from + i * ((to - from) / (count - 1)), the last one exactly `to`.
std::vector<double> SweepSpeeds(double from, double to, std::int32_t count);

// What both front ends call when the sweep is asked for. The main window's
// eight field texts go through ReadParams and CheckRanges as for "Vykresli"
// (same messages; a range failure shows the range message through `box` and
// gives nullopt), then SpringRatioOf (a mass of 0: the division message). Then
// the sweep inputs in their order, converted by StrToFloat / StrToInt with the
// program's decimal separator and checked (speeds in the belt-speed field's
// range, from below to, count 2..2000, steps 10..10^7). Every other fault
// throws TAppError with the message the error box shows; nothing is run.
std::optional<TSweepRequest> ReadSweepRequest(const TFieldTexts& fields, const TSweepTexts& sweep, TSweepMode mode,
                                              TMessageBox& box);

// The same checks of the settings for parameters already read; sets
// SpringRatio from SpringConstant and Mass. Throws TAppError.
TSweepRequest MakeSweepRequest(const TModelParams& params, const TSweepSettings& settings);

enum class TSweepRegime : std::uint8_t {
    NotDone,    // not computed (the sweep was cancelled first)
    Growing,    // "rast"
    Decaying,   // "útlm"
    Rest,       // "pokoj"
    StickSlip,  // "stick-slip"
    PureSlip,   // "čisté kĺzanie"
    Error,      // "chyba": a stored value left the double range
};

// The Slovak word of a regime ("" for NotDone).
std::string_view RegimeText(TSweepRegime regime);

// The regime of measured values, tested in this order: growing if
// a2 > 1.01 a1, decaying if a2 < 0.99 a1, rest if a2 <= 1e-9 (1 + |xMin|),
// stick-slip if wMax >= -0.01 max(1, |v0|), otherwise pure slip.
TSweepRegime ClassifyRegime(double v0, double xMin, double wMax, double a1, double a2);

// One speed's outcome. The measured states are those after steps
// S - M + 1 ... S, M = floor(S / 5); A1 covers the first floor(M / 2) of them,
// A2 the rest; an amplitude is (max - min) / 2 of x. The numbers are 0 unless
// Regime is one of the computed regimes other than Error.
struct TSweepRow {
    double Speed = 0;
    TSweepRegime Regime = TSweepRegime::NotDone;
    double XMin = 0, XMax = 0, WMax = 0, A1 = 0, A2 = 0;
    double EndX = 0, EndV = 0;  // the state after the last step
    std::string Message;        // Error: the error's message ("Floating point overflow")
    bool Done() const { return Regime != TSweepRegime::NotDone; }
};

// Shared between a running sweep and whoever watches it (a UI polling from
// another thread). All members may be read at any time.
struct TSweepControl {
    // Set it to stop: each lane group looks at it every few thousand steps.
    // Speeds already finished keep their rows; the others stay NotDone.
    std::atomic<bool> Cancel{false};
    // Lane-steps done so far, counting only real speeds (a group's padding
    // lanes do not count); reaches TotalLaneSteps(request) when complete.
    std::atomic<std::int64_t> LaneStepsDone{0};
    // Speeds whose rows are final.
    std::atomic<std::int32_t> SpeedsDone{0};
    // When set, called on the sweeping thread after each few thousand steps,
    // once LaneStepsDone counts them: a Web Worker, whose page cannot look at
    // these counters while the call runs, reports its progress from here.
    void (*AfterChunk)(const TSweepControl& control) = nullptr;
};

// Count x Steps: what LaneStepsDone reaches.
std::int64_t TotalLaneSteps(const TSweepRequest& request);

// Runs the whole sweep; returns one row per speed in ascending speed order.
// From rest, lane groups are spread over `threads` threads (0: every core;
// 1: only the calling thread, as in a Web Worker); the continued modes run
// speed after speed on the calling thread. `control` may be null.
std::vector<TSweepRow> RunSweep(const TSweepRequest& request, TSweepControl* control = nullptr,
                                unsigned threads = 0);

// From rest, whatever the request's mode: the rows of speeds [first, last) of
// the sweep (indices into SweepSpeeds), on the calling thread; for splitting
// a sweep over Web Workers. Rows equal those RunSweep gives for the same
// speeds. Parts whose sizes are multiples of GroupLanes (sweep/lanes.h, 24)
// leave no lane of a group idle but the last.
std::vector<TSweepRow> RunSweepPart(const TSweepRequest& request, std::size_t first, std::size_t last,
                                    TSweepControl* control = nullptr);

// A continued sweep a stretch at a time (for a Web Worker, which reports each
// stretch's rows as it goes, so that a cancel keeps them): where it stands
// (how many speeds are done in the mode's order, and the final state of the
// last one; rest at first) ...
struct TContinuedState {
    std::size_t Next = 0;
    double X = 0, V = 0;
};
// ... and the rows of its next `count` speeds in the order they ran
// (ascending going up, descending going down), equal to RunSweep's.
std::vector<TSweepRow> RunContinuedStretch(const TSweepRequest& request, TContinuedState& state, std::size_t count,
                                           TSweepControl* control = nullptr);
