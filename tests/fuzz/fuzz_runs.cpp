// Arbitrary bytes as the eight field texts, through a full run and a few step
// clicks. Every outcome must be success, the range message, or one of the
// program's error texts, and the log and charts must stay consistent. The
// error box shows every error's text readably and in bounded length.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/error_box_text.h"
#include "model/app_error.h"
#include "model/check_ranges.h"
#include "runs/sim_state.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

TFieldTexts SplitFields(const std::uint8_t* data, std::size_t size)
{
    TFieldTexts texts;
    std::size_t field = 0;
    for (std::size_t i = 0; i < size && field < texts.size(); ++i) {
        if (data[i] == '\n')
            ++field;
        else
            texts[field] += static_cast<char>(data[i]);
    }
    return texts;
}

bool IsKnownError(std::string_view message, const TFieldTexts& texts)
{
    if (message == MsgOverflow || message == MsgDivisionByZero || message == MsgInvalidOperation) return true;
    if (message == InvalidIntegerMessage(texts[0])) return true;
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (message == InvalidFloatMessage(texts[i])) return true;
    return false;
}

// Code points of well-formed UTF-8, decoded by iconv; aborts on anything else.
std::u32string Utf32(const std::string& utf8)
{
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    Check(cd != reinterpret_cast<iconv_t>(-1));
    std::u32string out(utf8.size(), U'\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char32_t);
    Check(iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0);
    out.resize(out.size() - outLeft / sizeof(char32_t));
    return out;
}

bool ActsInsteadOfShowing(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A field text in the box is isolated once, holds nothing that acts instead of
// showing, and takes at most 201 characters of up to 8 each ("<U+XXXX>").
// Every other text is shown as it is.
void CheckShownInTheBox(const std::string& message, bool quotesAField)
{
    const std::string text = ErrorBoxText(message);
    const std::string shown = ErrorBoxDisplayText(text);
    if (!quotesAField) {
        Check(shown == text);
        return;
    }
    const std::u32string points = Utf32(shown);
    int acting = 0;
    for (const char32_t c : points) acting += ActsInsteadOfShowing(c);
    Check(acting == 2 && points.find(U'\u2068') == 1 && points.find(U'\u2069') != std::u32string::npos);
    Check(points.size() <= 2 + 201 * 8 + 2 + MsgInvalidFloatTail.size() + 1);
}

// Lines after the header, in a log only the program wrote.
std::size_t DataRows(const std::string& text)
{
    Check(text.empty() || text.ends_with("\r\n"));
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR and LF only ever come as a pair.
        if (text[i] == '\r') Check(i + 1 < text.size() && text[i + 1] == '\n');
        if (text[i] == '\n') Check(i > 0 && text[i - 1] == '\r'), ++lines;
    }
    return lines > 10 ? lines - 10 : 0;
}

template <class F>
void RunOnce(F&& run, const TFieldTexts& texts, TMemoryLog& log, TMemoryCharts& charts, TRecordingBox& box)
{
    box.Shown.clear();
    try {
        run();
    } catch (const TAppError& e) {
        Check(IsKnownError(e.Message(), texts));
        const std::string_view message = e.Message();
        CheckShownInTheBox(e.Message(), message.starts_with('\'') && message.ends_with(" value"));
        Check(box.Shown.empty());
    }
    Check(box.Shown.empty() || (box.Shown.size() == 1 && box.Shown[0] == MsgOutOfRange));
    const std::size_t rows = DataRows(log.Contents);
    for (const auto& points : charts.Points) Check(points.size() <= rows + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ResetSimulationState();
    const TFieldTexts texts = SplitFields(data, size);
    TMemoryLog log;
    TMemoryCharts charts;
    TRecordingBox box;
    const TRunPorts ports{log, charts, box};
    RunOnce([&] { RunFull(texts, ports); }, texts, log, charts, box);
    for (int click = 0; click < 3; ++click) RunOnce([&] { RunStep(texts, ports); }, texts, log, charts, box);
    return 0;
}
