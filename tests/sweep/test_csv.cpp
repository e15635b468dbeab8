/*
 * Checks the text that SweepCsv writes: a header, then one CRLF-ended line for each finished row
 * in speed order. Numbers appear in their shortest text, the regime appears as a Slovak word, and
 * an error row has empty number cells. One test compares a hand-built table with an exact string.
 * The other runs real sweeps and reads every cell back, checking that each number gives the same
 * bits and that all six regime words occur.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "model/param_table.h"
#include "sweep/scalar_reference.h"
#include "runs/shortest_number.h"
#include "sweep/sweep_csv.h"

namespace {

// Fills only the columns the CSV writes; an Error row also gets a message, which the expected text
// never shows.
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
    // Given out of speed order: the expected text lists them sorted by speed, and the NotDone row
    // at speed 3 gets no line at all.
    const std::vector<TSweepRow> rows = {
        Row(2.5, TSweepRegime::PureSlip, -12.5, 20.25, -8.2, 16.3, 16.300000000000001),
        Row(1, TSweepRegime::StickSlip, -6, 14, -0.00085, 10, 10),
        Row(3, TSweepRegime::NotDone),  // not reached before a cancel: no row
        Row(2, TSweepRegime::Error),
        Row(4, TSweepRegime::Decaying, 3, 5, -27, 1, 0.5),
        Row(5, TSweepRegime::Rest, -0.0, 1e-300, -30, 0, 0),
        Row(6, TSweepRegime::Growing, 1e21, 1e22, -1e-7, 1, 2),
    };
    // 16.300000000000001 is the same double as 16.3, so its shortest text is 16.3. The value -0.0
    // keeps its sign as -0, and exponents carry a sign and two digits, as in 1e+21 and 1e-07.
    EXPECT_EQ(SweepCsv(rows),
              "v0,x_min,x_max,w_max,A1,A2,regime\r\n"
              "1,-6,14,-0.00085,10,10,stick-slip\r\n"
              "2,,,,,,chyba\r\n"
              "2.5,-12.5,20.25,-8.2,16.3,16.3,čisté kĺzanie\r\n"
              "4,3,5,-27,1,0.5,útlm\r\n"
              "5,-0,1e-300,-30,0,0,pokoj\r\n"
              "6,1e+21,1e+22,-1e-07,1,2,rast\r\n");
    // An empty table still gets the header.
    EXPECT_EQ(SweepCsv({}), "v0,x_min,x_max,w_max,A1,A2,regime\r\n");
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    // getline drops an empty last cell, so a line ending in a comma gets it back here and the
    // count of 7 cells still holds.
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
    // Four sweeps that between them must reach all six regime words, which is checked after the
    // loop.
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
        // getline splits only at the newline, so the header keeps its carriage return.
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
            // Same compares bits, so the text must read back as the very same double, the sign of
            // zero included.
            EXPECT_TRUE(scalar_reference::Same(read(cells[0]), row.Speed)) << line;
            if (row.Regime == TSweepRegime::Error) {
                for (int i = 1; i < 6; ++i) EXPECT_EQ(cells[i], "") << line;
                continue;
            }
            const double values[] = {row.XMin, row.XMax, row.WMax, row.A1, row.A2};
            for (int i = 0; i < 5; ++i) {
                EXPECT_TRUE(scalar_reference::Same(read(cells[i + 1]), values[i])) << line;
                EXPECT_EQ(cells[i + 1], ShortestNumber(values[i]));  // as the points CSV writes numbers
            }
        }
        // No lines beyond one for each row.
        EXPECT_FALSE(std::getline(in, line));
    }
    EXPECT_EQ(words, (std::set<std::string>{"rast", "útlm", "pokoj", "stick-slip", "čisté kĺzanie", "chyba"}));
}

}  // namespace
