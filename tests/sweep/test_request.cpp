#include <gtest/gtest.h>

#include <optional>

#include "error_of.h"
#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "sweep/sweep_request.h"

namespace {

TEST(SweepSpeeds, AsNumpyLinspace)
{
    // Values printed by numpy 1.24's linspace.
    struct Case {
        double from, to;
        int count;
        std::vector<std::pair<int, double>> expected;  // index, value
    };
    const Case cases[] = {
        {1, 30, 200, {{0, 1}, {1, 1.1457286432160805}, {57, 9.306532663316583}, {123, 18.924623115577887},
                      {198, 29.85427135678392}, {199, 30}}},
        {0.1, 0.7, 7, {{0, 0.1}, {1, 0.2}, {2, 0.3}, {3, 0.4}, {4, 0.5}, {5, 0.6}, {6, 0.7}}},
        {-1000, 1000, 2001, {{1, -999}, {333, -667}, {1999, 999}, {2000, 1000}}},
        // A step that underflows to 0: numpy scales by the index first.
        {0, 1e-321, 2000, {{1, 0}, {999, 5e-322}, {1998, 1e-321}}},
    };
    for (const Case& c : cases) {
        const std::vector<double> speeds = SweepSpeeds(c.from, c.to, c.count);
        ASSERT_EQ(speeds.size(), std::size_t(c.count));
        for (auto [i, value] : c.expected) EXPECT_EQ(speeds[i], value) << c.from << ".." << c.to << " [" << i << "]";
    }
}

struct RequestCase {
    const char* name;
    std::vector<std::pair<int, const char*>> fields;  // field number 1..8 and its text
    TSweepTexts sweep;
    std::string error;  // the error box's message, "" for none
    bool rangeBox;      // the range message box instead
};

TEST(SweepRequest, BadInputsGetTheirMessageAndRunNothing)
{
    const TSweepTexts start = StartSweepTexts();
    const auto with = [&](int input, const char* text) {
        TSweepTexts t = start;
        (input == 0 ? t.From : input == 1 ? t.To : input == 2 ? t.Count : t.Steps) = text;
        return t;
    };
    const std::string speedRange = "Rýchlosť pásu musí byť v rozsahu <-1000; 1000>";
    const std::string order = "Rýchlosť pásu „od“ musí byť menšia ako „do“";
    const std::string count = "Počet rýchlostí musí byť od 2 do 2000";
    const std::string steps = "Počet krokov na rýchlosť musí byť od 10 do 10000000";
    const RequestCase cases[] = {
        // The main window's fields, as "Vykresli" reads them.
        {"step size 0", {{2, "0"}}, start, "", true},
        {"step count above the range", {{1, "5000"}}, start, "", true},
        {"belt speed above the range", {{3, "1001"}}, start, "", true},
        {"coefficient a not a number", {{6, "abc"}}, start, "'abc' is not a valid floating point value", false},
        {"mass 0", {{4, "0"}}, start, "Floating point division by zero", false},
        {"mass and spring 0", {{4, "0"}, {5, "0"}}, start, "Invalid floating point operation", false},
        // A field error comes before any error of the sweep's inputs.
        {"field and sweep input bad", {{6, "abc"}}, with(2, "1"), "'abc' is not a valid floating point value", false},
        // The sweep's own inputs, in their order.
        {"from not a number", {}, with(0, "x"), "'x' is not a valid floating point value", false},
        {"from a comma", {}, with(0, "1,5"), "'1,5' is not a valid floating point value", false},
        {"from below the range", {}, with(0, "-1000.5"), speedRange, false},
        {"to beyond the double range", {}, with(1, "1e999"), speedRange, false},
        {"to above the range", {}, with(1, "1000.001"), speedRange, false},
        {"from above to", {}, [&] { TSweepTexts t = with(0, "30"); t.To = "1"; return t; }(), order, false},
        {"from equal to to", {}, with(1, "1"), order, false},
        {"one speed", {}, with(2, "1"), count, false},
        {"2001 speeds", {}, with(2, "2001"), count, false},
        {"count not an integer", {}, with(2, "2.5"), "'2.5' is not a valid integer value", false},
        {"count beyond 32 bits", {}, with(2, "99999999999"), "'99999999999' is not a valid integer value", false},
        {"9 steps", {}, with(3, "9"), steps, false},
        {"10000001 steps", {}, with(3, "10000001"), steps, false},
        {"negative steps", {}, with(3, "-100"), steps, false},
        {"steps empty", {}, with(3, ""), "'' is not a valid integer value", false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFieldTexts fields = StartFieldTexts();
        for (auto [field, text] : c.fields) fields[field - 1] = text;
        TRecordingBox box;
        std::optional<TSweepRequest> request;
        const std::string error = ErrorOf([&] { request = ReadSweepRequest(fields, c.sweep, TSweepMode::FromRest, box); });
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(request.has_value());
        EXPECT_EQ(box.Shown, c.rangeBox ? std::vector<std::string>{"Hodnota parametra je mimo rozsah!"}
                                        : std::vector<std::string>{});
    }
}

TEST(SweepRequest, GoodInputs)
{
    struct Case {
        TSweepTexts sweep;
        TSweepMode mode;
        double from, to;
        int count, steps;
    };
    const Case cases[] = {
        {StartSweepTexts(), TSweepMode::FromRest, 1, 30, 200, 100000},
        {{" -1000 ", "1000", "2000", "10000000"}, TSweepMode::ContinuedUp, -1000, 1000, 2000, 10000000},
        {{"24", "24.5", "2", "10"}, TSweepMode::ContinuedDown, 24, 24.5, 2, 10},
        {{".5", "1e2", "+3", "010"}, TSweepMode::FromRest, 0.5, 100, 3, 10},
    };
    for (const Case& c : cases) {
        TFieldTexts fields = StartFieldTexts();
        fields[3] = "2";  // mass
        fields[4] = "3";  // spring
        TRecordingBox box;
        const std::optional<TSweepRequest> request = ReadSweepRequest(fields, c.sweep, c.mode, box);
        ASSERT_TRUE(request.has_value()) << c.sweep.From;
        EXPECT_EQ(request->Settings.From, c.from);
        EXPECT_EQ(request->Settings.To, c.to);
        EXPECT_EQ(request->Settings.Count, c.count);
        EXPECT_EQ(request->Settings.Steps, c.steps);
        EXPECT_EQ(request->Settings.Mode, c.mode);
        EXPECT_EQ(request->Params.Mass, 2);
        EXPECT_EQ(request->Params.SpringRatio, 1.5);
        EXPECT_EQ(request->Params.StepSize, 0.1);
        EXPECT_TRUE(box.Shown.empty());
    }
}

TEST(SweepRequest, SettingsAreCheckedForParametersAlreadyRead)
{
    TSweepSettings s;
    s.Count = 1;
    EXPECT_EQ(ErrorOf([&] { MakeSweepRequest(StartParams(), s); }), "Počet rýchlostí musí byť od 2 do 2000");
    s = {};
    s.From = -2000;
    EXPECT_EQ(ErrorOf([&] { MakeSweepRequest(StartParams(), s); }), "Rýchlosť pásu musí byť v rozsahu <-1000; 1000>");
    TModelParams massless = StartParams();
    massless.Mass = 0;
    EXPECT_EQ(ErrorOf([&] { MakeSweepRequest(massless, {}); }), "Floating point division by zero");
    EXPECT_EQ(MakeSweepRequest(StartParams(), {}).Params.SpringRatio, 1);
}

}  // namespace
