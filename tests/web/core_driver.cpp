// Runs the core and writes what it produced to a file, byte for byte. Built
// natively and with emscripten from this one source, so the browser tests can
// put the two builds side by side: number texts of hard values, whole logs
// with their chart points, the Windows-1250 conversion, and the log of one
// set of field texts as the page must reproduce it.
//
//   core_driver numbers OUT
//   core_driver ticks OUT                   the charts' tick labels of the same values
//   core_driver logs OUT
//   core_driver charset OUT
//   core_driver full OUT F1 ... F8          log of "Vykresli", UTF-8
//   core_driver full1250 OUT F1 ... F8      the same as "Ulož" saves it
//   core_driver steps OUT CLICKS F1 ... F8  log after CLICKS x "Krokuj"
//   core_driver help OUT                    log after "Pomoc"
//   core_driver csv OUT SLOT F1 ... F8 [P1 ... P8]
//                                           CSV of chart SLOT after "Vykresli" with F,
//                                           with P's points as the previous run's
//   core_driver rest OUT F1 ... F8          the rest state "Vykresli" with F reads:
//                                           x* (hex), stable or not, the read-out; or "none"
//   core_driver box OUT FIELD TEXTFILE      the box "Vykresli" shows with field FIELD (1 to 8)
//                                           holding TEXTFILE's bytes, the others their start
//                                           texts, as the window shows it; "" for none
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "frontend/chart_texts.h"
#include "frontend/error_box_text.h"
#include "frontend/help_text.h"
#include "frontend/run_comparison.h"
#include "frontend/windows1250.h"
#include "model/app_error.h"
#include "model/model_params.h"
#include "model/rest_state.h"
#include "runs/memory_sinks.h"
#include "runs/number_text.h"
#include "runs/runs.h"
#include "runs/sim_state.h"

namespace {

std::string Hex(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, bits);
    return buf;
}

template <class Body>
std::string Outcome(Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// Values where a formatter can go wrong: ties at the 15th digit, the ends of
// fixed notation, subnormals, the extremes, negative zero, the 4-decimal
// rounding and its 64-bit limit.
const double HardValues[] = {
    0.0, -0.0, 1, -1, 0.1, 0.2, 0.3, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, -2.0 / 3, 10, 12.5, 0.0123,
    // exact ties at the 15th significant digit (ties to even) and their neighbours
    1000000000000005.0, 1000000000000015.0, 1000000000000025.0, 1000000000000035.0, 1000000000000004.0,
    1000000000000006.0, 100000000000000.5, 100000000000001.5, 999999999999999.5, 999999999999998.5,
    0.5, 0.25, 0.125, 0.0625, 1.5, 2.5, 3.5, 1.25, 1.125, 9.5367431640625e-07, 1.52587890625e-05,
    // 15 digits and one more
    123456789012345, 1234567890123456, 999999999999999, 999999999999999.4, 9.99999999999999e14,
    9.999999999999995e14, 9.99999999999999e-5, 9.999999999999995e-5, 9.9999999999999995e-5,
    0.00009999999999999999, 0.0001, 0.00010000000000000001, 0.001, 0.000123456789012345,
    // the edge of fixed notation at 1E15
    1e15, -1e15, 1e15 - 1, 1e15 + 1, 1e15 - 0.125, 1e15 + 2, 999999999999999.9, 1e14, 1e16,
    // subnormals, the smallest normal, the extremes
    5e-324, -5e-324, 1e-323, 2.2250738585072009e-308, 2.2250738585072014e-308, 4.9406564584124654e-322,
    1.7976931348623157e308, -1.7976931348623157e308, 1e308, 1e-308, 1e-300, 1e300, 1e100, 1e-100, 1e22,
    1e23, 1e21, 1e-5, 1e-6, 1.5e-5, 1e20, 1e-7, 123e-20, 8.98846567431158e307,
    // values of the default run and 4-decimal rounding ties
    0.00005, 0.00015, 0.00025, 0.00035, -0.00005, -0.00015, 1.00005, 1.23456, -1.23456, 0.00016, -0.00004,
    -3.98100001, 0.019889544, 0.397470855, 123456789.123456, 12346 * 1e-4, 0.10000999, 50, 49.99995,
    // around the 64-bit limit of the rounding (2^63 x 1E-4)
    9.2e14, 9.22e14, 9.223372036854775e14, 9.2233720368547e14, 922337203685477.5, 922337203685477.625,
    -922337203685477.5, -922337203685477.625, 9.23e14, -9.23e14, 1e300, -1e300,
};

// A fixed stream of further values: random bit patterns and random decimals.
std::vector<double> GeneratedValues()
{
    std::vector<double> values;
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    while (values.size() < 20000) {
        const std::uint64_t bits = next();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (x == x && x - x == 0) values.push_back(x);
        // k x 10^e with up to 17 digits, near the boundaries of decimal rounding
        const double k = double(next() % 100000000000000000u);
        const int e = int(next() % 60) - 30;
        char text[64];
        std::snprintf(text, sizeof text, "%.17ge%d", k, e);
        values.push_back(std::strtod(text, nullptr));
        values.push_back(double(std::int64_t(next() % 2000000000001u) - 1000000000000) * 1e-4 + 5e-5);
    }
    return values;
}

void NumberTable(std::string& out)
{
    std::vector<double> values(std::begin(HardValues), std::end(HardValues));
    const std::vector<double> generated = GeneratedValues();
    values.insert(values.end(), generated.begin(), generated.end());
    for (const double x : values) {
        out += Hex(x) + '\t' + NumberText(x) + '\t';
        out += Outcome([x] { return RoundedNumberText(x); });
        out += '\n';
    }
}

// The same values as the charts label their ticks (the page takes its labels
// from the core; the window's QCustomPlot writes them alike).
void TickTable(std::string& out)
{
    std::vector<double> values(std::begin(HardValues), std::end(HardValues));
    const std::vector<double> generated = GeneratedValues();
    values.insert(values.end(), generated.begin(), generated.end());
    for (const double x : values) out += Hex(x) + '\t' + TickLabel(x) + '\n';
}

TFieldTexts Fields(char** texts)
{
    TFieldTexts fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = texts[i];
    return fields;
}

struct TClick {
    TMemoryLog Log;
    TMemoryCharts Charts;
    TRecordingBox Box;
    TRunPorts Ports{Log, Charts, Box};
};

void DescribeClick(std::string& out, const TClick& click, const std::string& outcome)
{
    out += "outcome: " + outcome + '\n';
    for (const std::string& shown : click.Box.Shown) out += "box: " + shown + '\n';
    out += "log:\n" + click.Log.Contents + "end of log\n";
    for (std::size_t slot = 0; slot < 4; ++slot) {
        out += "slot " + std::to_string(slot + 1) + ": " + std::to_string(click.Charts.Points[slot].size());
        for (const auto& [x, y] : click.Charts.Points[slot]) out += ' ' + Hex(x) + ',' + Hex(y);
        out += '\n';
    }
}

template <class Run>
std::string Clicked(TClick& click, Run run, const TFieldTexts& fields)
{
    return Outcome([&] {
        run(fields, click.Ports);
        return std::string("done");
    });
}

// Full runs and step sequences of several parameter sets, faults included,
// each with its log and its chart points.
void Logs(std::string& out)
{
    const TFieldTexts sets[] = {
        StartFieldTexts(),
        {"1000", "0.1", "10", "1", "1", "0.002", "0.000001", "4"},
        {"7", "-0.05", "-3.5", "2", "1.5", "0.5", "0.25", "-2"},
        {"5", "-0.1", "10", "1", "1", "0.002", "0.000001", "4"},
        {"4", "0.10000999", "1000", "10000", "10000", "1", "1", "1000"},
        {"300", "0.1", "10", "0.001", "1000", "0.002", "0.000001", "4"},
        {"20", "0.1", "10", "1", "1", "0.002", "-1", "4"},
        {"3", "0.1", "10", "0", "1", "0.002", "0.000001", "4"},
        {"3", "0.1", "10", "1", "1", "0.002", "0.000001", "1E-310"},
        {"0", "0.1", "10", "1", "1", "0.002", "0.000001", "4"},
        {"500", "0.2", "10", "1", "1", "0.002", "0.000001", "4"},
        {"500", "0.1", "12a", "1", "1", "0.002", "0.000001", "4"},
        {"1000", "0.1", "1000", "0.0001", "10000", "1", "1", "1000"},
        {"1000", "0.0999", "-999.9", "0.03", "0.7", "0.9", "0.0001", "999"},
    };
    for (const TFieldTexts& fields : sets) {
        out += "fields:";
        for (const std::string& text : fields) out += ' ' + text;
        out += '\n';
        ResetSimulationState();
        TClick full;
        DescribeClick(out, full, Clicked(full, RunFull, fields));
        // A whole step sequence and the click that starts the next one, on one
        // log that first holds a line the user typed without a line break.
        TClick steps;
        steps.Log.Contents = "typed by hand";
        RestartStepSequence();
        const int clicks = std::min(std::max(std::atoi(fields[0].c_str()), 0), 40) + 1;
        for (int i = 0; i < clicks; ++i) {
            const std::string outcome = Clicked(steps, RunStep, fields);
            out += "step " + std::to_string(i + 1) + ": " + outcome + '\n';
        }
        DescribeClick(out, steps, "steps");
    }
}

// Every character Windows-1250 holds, characters it lacks and bytes that are
// no UTF-8.
void Charset(std::string& out)
{
    std::string text;
    const auto encode = [&text](char32_t c) {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        } else {
            text += char(0xF0 | (c >> 18));
            text += char(0x80 | ((c >> 12) & 0x3F));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    };
    for (char32_t c = 1; c < 0x300; ++c) encode(c);
    for (char32_t c = 0x2000; c < 0x2200; ++c) encode(c);
    for (const char32_t c : {0x4E2DU, 0xFFFDU, 0x1F600U, 0x10FFFFU}) encode(c);
    text += "\xC3\xA1\xFF\xC3\xA1\xC3\xE2\x82\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80 end\xC3";
    out = ToWindows1250(text);
}

// Chart slot `slot`'s points of a click in the series' order: ascending x,
// points of equal x in the order they came.
std::vector<TPoint> SeriesOf(const TClick& click, int slot)
{
    std::vector<TPoint> points = click.Charts.Points.at(std::size_t(slot - 1));
    std::stable_sort(points.begin(), points.end(), [](const TPoint& a, const TPoint& b) { return a.first < b.first; });
    return points;
}

// The CSV "Uložiť body ako CSV…" saves of chart `slot` after "Vykresli" with
// `fields`, and with the points of a "Vykresli" with `previous` kept.
std::string ChartCsv(int slot, const TFieldTexts& fields, const TFieldTexts* previous)
{
    std::vector<TPoint> kept;
    if (previous) {
        TClick before;
        Clicked(before, RunFull, *previous);
        kept = SeriesOf(before, slot);
    }
    TClick click;
    Clicked(click, RunFull, fields);
    const TChartRow& chart = ChartOfSlot(slot);
    return PointsCsv(chart.XQuantity, chart.YQuantity, SeriesOf(click, slot), kept);
}

std::string RestState(const TFieldTexts& fields)
{
    TClick click;
    Clicked(click, RunFull, fields);
    const std::optional<TRestState> rest = RestStateOf(CurrentParams());
    if (!rest) return "none\n";
    return Hex(rest->Position) + '\t' + (rest->Stability == TRestStability::Stable ? "filled" : "hollow") + '\t' +
           RestStateText(*rest) + '\n';
}

// The text of the box the window shows after "Vykresli" with `fields`: the
// error box's, as the window's error box shows it, or the message box's.
std::string BoxText(const TFieldTexts& fields)
{
    TClick click;
    try {
        RunFull(fields, click.Ports);
    } catch (const std::exception& e) {
        return ErrorBoxDisplayText(ErrorBoxText(MessageOf(e)));
    }
    return click.Box.Shown.empty() ? std::string() : click.Box.Shown.back();
}

bool Read(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    return std::fclose(file) == 0;
}

bool Write(const char* path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: core_driver numbers|ticks|logs|charset|full|full1250|steps|help|csv|rest|box OUT [...]\n");
        return 2;
    }
    const std::string command = argv[1];
    std::string out;
    DecimalSeparator = '.';
    ResetToStartValues();
    if (command == "numbers") {
        NumberTable(out);
    } else if (command == "ticks") {
        TickTable(out);
    } else if (command == "logs") {
        Logs(out);
    } else if (command == "charset") {
        Charset(out);
    } else if ((command == "full" || command == "full1250") && argc == 11) {
        TClick click;
        const std::string outcome = Clicked(click, RunFull, Fields(argv + 3));
        if (outcome != "done") std::fprintf(stderr, "%s\n", outcome.c_str());
        out = command == "full" ? click.Log.Contents : ToWindows1250(click.Log.Contents);
    } else if (command == "steps" && argc == 12) {
        TClick click;
        for (int i = 0; i < std::atoi(argv[3]); ++i) Clicked(click, RunStep, Fields(argv + 4));
        out = click.Log.Contents;
    } else if (command == "csv" && (argc == 12 || argc == 20)) {
        const TFieldTexts previous = argc == 20 ? Fields(argv + 12) : TFieldTexts{};
        out = ChartCsv(std::atoi(argv[3]), Fields(argv + 4), argc == 20 ? &previous : nullptr);
    } else if (command == "rest" && argc == 11) {
        out = RestState(Fields(argv + 3));
    } else if (command == "box" && argc == 5) {
        TFieldTexts fields = StartFieldTexts();
        const int field = std::atoi(argv[3]);
        std::string text;
        if (field < 1 || field > int(fields.size()) || !Read(argv[4], text)) {
            std::perror(argv[4]);
            return 1;
        }
        fields[std::size_t(field - 1)] = text;
        out = BoxText(fields);
    } else if (command == "help") {
        TMemoryLog log;
        ShowHelp(log);
        out = log.Contents;
    } else {
        std::fprintf(stderr, "core_driver: unknown command or wrong arguments\n");
        return 2;
    }
    if (!Write(argv[2], out)) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
