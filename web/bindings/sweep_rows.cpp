/*
 * Packs sweep rows into doubles for the page and reads them back in the same order, and reads
 * request texts from the input area. One TInputReader is read sequentially, so field, sweep and
 * map texts must come off it in that order. StartControl resets the single shared control before
 * each call and routes its chunk callback to onProgress.
 */
#include "web/bindings/sweep_rows.h"

#include <emscripten/emscripten.h>

#include <algorithm>

std::vector<double> Numbers;

namespace {

// The lane-steps of the call under way, for the module's onProgress.
EM_JS(void, ReportProgress, (double laneSteps), {
    const report = Module['onProgress'];
    if (report) report(laneSteps);
});

TSweepControl Control;

}  // namespace

void AppendRowNumbers(std::vector<double>& into, const TSweepRow& r)
{
    // Nine doubles, matching RowDoubles; the regime travels as its integer value converted to
    // double.
    into.insert(into.end(), {r.Speed, r.XMin, r.XMax, r.WMax, r.A1, r.A2, r.EndX, r.EndV,
                             double(static_cast<int>(r.Regime))});
}

TSweepRow ReadRowNumbers(TInputReader& reader)
{
    TSweepRow row;
    row.Speed = reader.Number();
    row.XMin = reader.Number();
    row.XMax = reader.Number();
    row.WMax = reader.Number();
    row.A1 = reader.Number();
    row.A2 = reader.Number();
    row.EndX = reader.Number();
    row.EndV = reader.Number();
    row.Regime = static_cast<TSweepRegime>(reader.Number());
    return row;
}

TFieldTexts ReadFieldTexts(TInputReader& reader)
{
    TFieldTexts fields;
    for (std::string& text : fields) text = reader.Text();
    return fields;
}

TSweepTexts ReadSweepTexts(TInputReader& reader)
{
    TSweepTexts sweep;
    for (std::string* text : {&sweep.From, &sweep.To, &sweep.Count, &sweep.Steps}) *text = reader.Text();
    return sweep;
}

std::optional<TSweepRequest> ReadRequestFromInput(TSweepMode mode, TMessageBox& box)
{
    TInputReader reader;
    // Field texts are read into a named value first, so they leave the reader before the sweep
    // texts; argument evaluation order alone would not guarantee that.
    const TFieldTexts fields = ReadFieldTexts(reader);
    return ReadSweepRequest(fields, ReadSweepTexts(reader), mode, box);
}

std::optional<TMapRequest> ReadMapFromInput(std::int32_t mode, std::int32_t param, TMessageBox& box)
{
    TInputReader reader;
    const TFieldTexts fields = ReadFieldTexts(reader);
    const TSweepTexts sweep = ReadSweepTexts(reader);
    TMapTexts map;
    for (std::string* text : {&map.From, &map.To, &map.Count}) *text = reader.Text();
    // A negative param is clamped to 0 before becoming an index; for example, -3 selects parameter
    // 0.
    return ReadMapRequest(fields, sweep, ModeOf(mode), std::size_t(std::max(param, 0)), map, box);
}

std::string LastShown(const TRecordingBox& box) { return box.Shown.empty() ? std::string() : box.Shown.back(); }

TSweepMode ModeOf(std::int32_t mode)
{
    return mode == 1 ? TSweepMode::ContinuedUp : mode == 2 ? TSweepMode::ContinuedDown : TSweepMode::FromRest;
}

TSweepControl& StartControl()
{
    Control.Cancel = false;
    Control.LaneStepsDone = 0;
    Control.SpeedsDone = 0;
    // After each chunk, reports the running lane-step count; nothing is reported if the page has
    // not set onProgress.
    Control.AfterChunk = [](const TSweepControl& control) { ReportProgress(double(control.LaneStepsDone.load())); };
    return Control;
}
