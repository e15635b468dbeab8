/*
 * Tests ReadMapRequest, which reads the main field texts, the sweep texts, the mode, the chosen
 * parameter index and the map's from, to and count texts. It returns a TMapRequest, or returns
 * nothing with an error message or the range box. The tests also cover the default map built from
 * the start texts, the sweep request of each map row, and the parameter name, label and hint
 * tables. The last test checks how parameter values are written without an exponent.
 */
#include <gtest/gtest.h>

#include <optional>

#include "error_of.h"
#include "model/param_table.h"
#include "runs/memory_sinks.h"
#include "sweep/map_request.h"
#include "sweep/regime_map.h"

namespace {

struct MapCase {
    const char* name;
    // Field numbers count from 1; each listed text replaces that field in StartFieldTexts.
    std::vector<std::pair<int, const char*>> fields;  // field number 1..8 and its text
    std::size_t param;
    TMapTexts map;
    std::string error;  // the error box's message, "" for none
    // When true, the range box must show its message instead of an error being reported.
    bool rangeBox = false;
};

TEST(MapRequest, BadInputsGetTheirMessageAndRunNothing)
{
    const TMapTexts start = StartMapTexts();
    // Input 0 replaces From, 1 replaces To, and anything else replaces Count in the start map
    // texts.
    const auto with = [&](int input, const char* text) {
        TMapTexts t = start;
        (input == 0 ? t.From : input == 1 ? t.To : t.Count) = text;
        return t;
    };
    // Parameter indices follow MapParamNames: a 0, c 2, k 3, m 4.
    const std::size_t a = 0, c = 2, k = 3, m = 4;
    const std::string order = "Hodnota parametra „od“ musí byť menšia ako „do“";
    const std::string count = "Počet hodnôt parametra musí byť od 2 do 500";
    // The order of checks matters. "coefficient b not a number" also has a count of 1, but the bad
    // main field is reported first.
    const MapCase cases[] = {
        // The main fields and the sweep's inputs come first, as the sweep reads them.
        {"step size 0", {{2, "0"}}, a, start, "", true},
        {"coefficient b not a number", {{7, "x"}}, a, with(2, "1"), "'x' is not a valid floating point value"},
        // The map's own inputs, in their order, each in its parameter's field range.
        {"from not a number", {}, a, with(0, "0,5"), "'0,5' is not a valid floating point value"},
        {"a from below its range", {}, a, with(0, "-1.5"), "Hodnota parametra „koeficient a“ musí byť v rozsahu <-1; 1>"},
        {"a to above its range", {}, a, with(1, "2"), "Hodnota parametra „koeficient a“ musí byť v rozsahu <-1; 1>"},
        {"c to above its range", {}, c, {"0", "1001", "5"},
         "Hodnota parametra „koeficient trenia“ musí byť v rozsahu <-1000; 1000>"},
        {"mass above its range", {}, m, {"1", "10001", "5"},
         "Hodnota parametra „hmotnosť [kg]“ musí byť v rozsahu (-∞; 10000>"},
        {"from equal to to", {}, a, with(1, "0.0005"), order},
        {"from above to", {}, k, {"4", "1", "5"}, order},
        {"one row", {}, a, with(2, "1"), count},
        {"501 rows", {}, a, with(2, "501"), count},
        {"rows not an integer", {}, a, with(2, "2.5"), "'2.5' is not a valid integer value"},
        // A row inside the range whose sweep could not run: a mass of 0 in the middle.
        {"a row with mass 0", {}, m, {"-1", "1", "3"}, "Floating point division by zero"},
    };
    for (const MapCase& mc : cases) {
        SCOPED_TRACE(mc.name);
        TFieldTexts fields = StartFieldTexts();
        for (auto [field, text] : mc.fields) fields[field - 1] = text;
        TRecordingBox box;
        std::optional<TMapRequest> request;
        // Every case, whether it reports an error or shows the box, must leave the request empty.
        const std::string error = ErrorOf(
            [&] { request = ReadMapRequest(fields, StartSweepTexts(), TSweepMode::FromRest, mc.param, mc.map, box); });
        EXPECT_EQ(error, mc.error);
        EXPECT_FALSE(request.has_value());
        // Only the step-size case shows the range box; every other case leaves it empty.
        EXPECT_EQ(box.Shown, mc.rangeBox ? std::vector<std::string>{"Hodnota parametra je mimo rozsah!"}
                                         : std::vector<std::string>{});
    }
}

// The start texts give parameter 0 from 0.0005 to 0.004 in 25 values, and the last value is
// exactly To.
TEST(MapRequest, StartTextsMakeTheDefaultMap)
{
    TRecordingBox box;
    const std::optional<TMapRequest> request =
        ReadMapRequest(StartFieldTexts(), StartSweepTexts(), TSweepMode::FromRest, 0, StartMapTexts(), box);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->Settings.Param, 0u);
    EXPECT_EQ(request->Settings.From, 0.0005);
    EXPECT_EQ(request->Settings.To, 0.004);
    EXPECT_EQ(request->Settings.Count, 25);
    EXPECT_EQ(MapValues(*request).size(), 25u);
    EXPECT_EQ(MapValues(*request).back(), 0.004);
    // A row's sweep: the parameter set, the rest from the fields, the spring ratio worked out.
    const TSweepRequest row = MapRowRequest(*request, 24);
    EXPECT_EQ(row.Params.CoefA, 0.004);
    EXPECT_EQ(row.Params.CoefB, 0.000001);
    EXPECT_EQ(row.Settings.Count, 200);
    TMapSettings masses;
    // Masses 2 and 4 in 2 rows; row 1 has mass 4, so the start spring constant over 4 gives the
    // ratio 0.25.
    masses.Param = 4, masses.From = 2, masses.To = 4, masses.Count = 2;
    EXPECT_EQ(MapRowRequest(MakeMapRequest(request->Sweep, masses), 1).Params.SpringRatio, 0.25);
    // 25 rows times 200 speeds times 100000 steps per speed gives 5e8 lane steps.
    EXPECT_EQ(TotalMapLaneSteps(*request), 25LL * 200 * 100000);
}

TEST(MapRequest, ParametersByNameAndLabel)
{
    const char* const labels[] = {"koeficient a", "koeficient b", "koeficient trenia", "konštanta pružiny [N/m]",
                                  "hmotnosť [kg]"};
    // Each index gives a field, a label, and the same index back from its name. The lookup is
    // case-sensitive ("coefa" fails), and StepSize is not a map parameter.
    for (std::size_t i = 0; i < MapParamNames.size(); ++i) {
        EXPECT_EQ(MapParamField(i).Parameter, MapParamNames[i]);
        EXPECT_EQ(MapParamLabel(i), labels[i]);
        EXPECT_EQ(MapParamIndex(MapParamNames[i]), i);
    }
    EXPECT_EQ(MapParamIndex("StepSize"), std::nullopt);
    EXPECT_EQ(MapParamIndex("coefa"), std::nullopt);
    // A hint is the start text followed by the range; the inputs are 0 from, 1 to and 2 count, and
    // the count's range is <2; 500>.
    EXPECT_EQ(MapInputHint(0, 0), "0.0005 <-1; 1>");
    EXPECT_EQ(MapInputHint(1, 4), "0.004 (-∞; 10000>");
    EXPECT_EQ(MapInputHint(2, 1), "25 <2; 500>");
}

// Values are written in plain decimal: 2.5e-7 becomes "0.00000025" and 1.25e16 becomes
// "12500000000000000", with no digits lost.
TEST(MapRequest, ValuesAreTypedWithoutExponent)
{
    const std::pair<double, const char*> cases[] = {
        {0.00125, "0.00125"}, {2.5e-7, "0.00000025"}, {-1.5e-5, "-0.000015"}, {1e-6, "0.000001"},
        {3.14159265358979e-9, "0.00000000314159265358979"}, {7, "7"}, {-0.25, "-0.25"}, {1e15, "1000000000000000"},
        {1.25e16, "12500000000000000"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(TypedValueText(value), text) << value;
}

}  // namespace
