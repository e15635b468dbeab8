#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include "model/param_table.h"
#include "sweep/scalar_reference.h"
#include "runs/shortest_number.h"
#include "sweep/sweep_csv.h"

namespace {

std::string ToChars(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Doubles of every kind: the edges of the range, both zeros and infinities,
// subnormals, every power of two and of ten, integers around 2^53, values
// halfway between two shortest texts, short decimals and random bit patterns.
std::vector<double> NumberTable()
{
    using limits = std::numeric_limits<double>;
    std::vector<double> table = {0.0, -0.0, limits::infinity(), -limits::infinity(), limits::max(), -limits::max(),
                                 limits::min(), limits::denorm_min(), -limits::denorm_min(), limits::epsilon(),
                                 std::nextafter(limits::min(), 0.0), std::nextafter(limits::min(), 1.0),
                                 std::nextafter(limits::max(), 0.0), 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e23, 5e-324,
                                 9007199254740993.0, 123456789012345680000.0, 1e16, 1e15, 1e21, 1e22, 1e-5, 1e-4,
                                 1234.5, 0.000123, 100, 1000000, 0.5, 1.5, 30, -2.5};
    for (int e = -1074; e <= 1023; ++e) table.push_back(std::ldexp(1.0, e));
    for (int e = -323; e <= 308; ++e) table.push_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
    for (std::int64_t i = -40; i <= 40; ++i) {
        table.push_back(9007199254740992.0 + double(i));
        table.push_back(std::ldexp(1.0, 50) + i * 0.25);  // x.25 and x.75: ties between two 17-digit texts
    }
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        // Short decimals at every scale: 1..7 digits times a power of ten.
        const std::uint64_t digits = random() % 10000000;
        const int exponent = static_cast<int>(random() % 640) - 330;
        table.push_back(std::strtod((std::to_string(digits) + "e" + std::to_string(exponent)).c_str(), nullptr));
    }
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isnan(value)) table.push_back(value);
    }
    for (int i = 0; i < 10000; ++i) {
        // Subnormals.
        const std::uint64_t bits = random() & ((std::uint64_t{1} << 52) - 1);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        table.push_back(value);
    }
    return table;
}

TEST(ShortestNumber, WritesWhatStdToCharsWrites)
{
    int mismatches = 0;
    for (double value : NumberTable()) {
        const std::string ours = ShortestNumber(value), theirs = ToChars(value);
        if (ours != theirs && ++mismatches <= 20)
            ADD_FAILURE() << std::hexfloat << value << ": " << ours << " against " << theirs;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ShortestNumber, Appends)
{
    std::string text = "x=";
    AppendShortestNumber(text, -0.0);
    AppendShortestNumber(text, 1e-7);
    EXPECT_EQ(text, "x=-01e-07");
}

TSweepRow Row(double speed, TSweepRegime regime, double xMin = 0, double xMax = 0, double wMax = 0, double a1 = 0,
              double a2 = 0)
{
    TSweepRow row;
    row.Speed = speed, row.Regime = regime;
    row.XMin = xMin, row.XMax = xMax, row.WMax = wMax, row.A1 = a1, row.A2 = a2;
    if (regime == TSweepRegime::Error) row.Message = "Floating point overflow";
    return row;
}

TEST(SweepCsv, RowsInSpeedOrderWithSlovakWords)
{
    const std::vector<TSweepRow> rows = {
        Row(2.5, TSweepRegime::PureSlip, -12.5, 20.25, -8.2, 16.3, 16.300000000000001),
        Row(1, TSweepRegime::StickSlip, -6, 14, -0.00085, 10, 10),
        Row(3, TSweepRegime::NotDone),  // not reached before a cancel: no row
        Row(2, TSweepRegime::Error),
        Row(4, TSweepRegime::Decaying, 3, 5, -27, 1, 0.5),
        Row(5, TSweepRegime::Rest, -0.0, 1e-300, -30, 0, 0),
        Row(6, TSweepRegime::Growing, 1e21, 1e22, -1e-7, 1, 2),
    };
    EXPECT_EQ(SweepCsv(rows),
              "v0,x_min,x_max,w_max,A1,A2,regime\r\n"
              "1,-6,14,-0.00085,10,10,stick-slip\r\n"
              "2,,,,,,chyba\r\n"
              "2.5,-12.5,20.25,-8.2,16.3,16.3,čisté kĺzanie\r\n"
              "4,3,5,-27,1,0.5,útlm\r\n"
              "5,-0,1e-300,-30,0,0,pokoj\r\n"
              "6,1e+21,1e+22,-1e-07,1,2,rast\r\n");
    EXPECT_EQ(SweepCsv({}), "v0,x_min,x_max,w_max,A1,A2,regime\r\n");
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

TEST(SweepCsv, EveryNumberReadsBackAsTheSameDouble)
{
    struct Case {
        TModelParams params;
        TSweepSettings settings;
    };
    TModelParams overflowing = StartParams(), frictionless = StartParams();
    overflowing.CoefB = -1e-6;
    frictionless.CoefA = frictionless.CoefB = frictionless.CoefC = 0;
    const Case cases[] = {
        {StartParams(), {1, 30, 37, 20000, TSweepMode::FromRest}},
        {StartParams(), {20, 28, 9, 100000, TSweepMode::ContinuedUp}},  // settles into pure slip
        {overflowing, {1, 200, 5, 2000, TSweepMode::FromRest}},
        {frictionless, {0.5, 3, 4, 1000, TSweepMode::FromRest}},  // stays at rest: "pokoj"
    };
    std::set<std::string> words;
    for (const Case& c : cases) {
        const std::vector<TSweepRow> rows = RunSweep(MakeSweepRequest(c.params, c.settings));
        const std::string csv = SweepCsv(rows);
        std::stringstream in(csv);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "v0,x_min,x_max,w_max,A1,A2,regime\r");
        for (const TSweepRow& row : rows) {
            ASSERT_TRUE(std::getline(in, line));
            ASSERT_EQ(line.back(), '\r');
            line.pop_back();
            const std::vector<std::string> cells = Split(line);
            ASSERT_EQ(cells.size(), 7u) << line;
            EXPECT_EQ(cells[6], RegimeText(row.Regime));
            words.insert(cells[6]);
            const auto read = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
            EXPECT_TRUE(scalar_reference::Same(read(cells[0]), row.Speed)) << line;
            if (row.Regime == TSweepRegime::Error) {
                for (int i = 1; i < 6; ++i) EXPECT_EQ(cells[i], "") << line;
                continue;
            }
            const double values[] = {row.XMin, row.XMax, row.WMax, row.A1, row.A2};
            for (int i = 0; i < 5; ++i) {
                EXPECT_TRUE(scalar_reference::Same(read(cells[i + 1]), values[i])) << line;
                EXPECT_EQ(cells[i + 1], ToChars(values[i]));  // as the points CSV writes numbers
            }
        }
        EXPECT_FALSE(std::getline(in, line));
    }
    EXPECT_EQ(words, (std::set<std::string>{"rast", "útlm", "pokoj", "stick-slip", "čisté kĺzanie", "chyba"}));
}

}  // namespace
