#pragma once
// What a sweep is asked to do, read and checked: the base parameters, the
// belt speeds (from, to, how many), the steps per speed and how each speed
// starts. ReadSweepRequest reads a front end's texts; MakeSweepRequest checks
// settings given as numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/message_box.h"
#include "model/model_params.h"
#include "model/param_table.h"

// How each speed starts: every one from rest, or from the final state of the
// speed before it, taken in ascending or in descending order.
enum class TSweepMode { FromRest, ContinuedUp, ContinuedDown };

inline constexpr std::int32_t SweepCountMin = 2;
inline constexpr std::int32_t SweepCountMax = 2000;
inline constexpr std::int32_t SweepStepsMin = 10;
inline constexpr std::int32_t SweepStepsMax = 10000000;

// The speeds "od" and "do" lie in the belt-speed field's enforced interval.
struct TParamField;
const TParamField& BeltSpeedField();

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
// The same for a request's settings.
std::vector<double> SweepSpeeds(const TSweepRequest& request);

// A field's enforced interval as the messages name it: "<-1000; 1000>",
// "(-∞; 10000>" (an open or infinite end in round brackets).
std::string RangeText(const TParamRange& range);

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
