/*
 * Reads a sweep request from the input area in a fixed order: eight field texts first, then from,
 * to, count and steps, before the request's checks run.
 */
#include "web/bindings/sweep_input.h"

#include "web/bindings/binding_io.h"

std::optional<TSweepRequest> ReadRequestFromInput(TSweepMode mode, TMessageBox& box)
{
    TInputReader reader;
    TFieldTexts fields;
    for (std::string& text : fields) text = reader.Text();
    TSweepTexts sweep;
    for (std::string* text : {&sweep.From, &sweep.To, &sweep.Count, &sweep.Steps}) *text = reader.Text();
    return ReadSweepRequest(fields, sweep, mode, box);
}

TSweepMode ModeOf(std::int32_t mode)
{
    // Any number other than 1 or 2, negatives included, gives FromRest.
    return mode == 1 ? TSweepMode::ContinuedUp : mode == 2 ? TSweepMode::ContinuedDown : TSweepMode::FromRest;
}

// Empty when the checks showed nothing; otherwise only the latest message.
std::string LastShown(const TRecordingBox& box) { return box.Shown.empty() ? std::string() : box.Shown.back(); }
