#pragma once
// Every Slovak text of the belt-speed sweep, so that the desktop window and the
// page say the same thing. Messages end without a full stop: the error box adds
// it (frontend/error_box_text.h).
#include <array>
#include <string_view>

#include "model/param_table.h"

// Words of the regimes, as the diagram's legend and the CSV show them.
inline constexpr std::string_view RegimeGrowing = "rast";
inline constexpr std::string_view RegimeDecaying = "útlm";
inline constexpr std::string_view RegimeRest = "pokoj";
inline constexpr std::string_view RegimeStickSlip = "stick-slip";
inline constexpr std::string_view RegimePureSlip = "čisté kĺzanie";
inline constexpr std::string_view RegimeError = "chyba";

// The three ways of starting each speed.
inline constexpr std::string_view ModeFromRestName = "od pokoja";
inline constexpr std::string_view ModeContinuedUpName = "nadväzne nahor";
inline constexpr std::string_view ModeContinuedDownName = "nadväzne nadol";

// The four sweep inputs in their order (from, to, count, steps): label, start
// text, hint (start value and the interval, as the main fields' hints) and the
// keystroke filter.
struct TSweepInputRow {
    std::string_view Label;
    std::string_view StartText;
    std::string_view Hint;
    TFilterKind Filter;
};
inline constexpr std::array<TSweepInputRow, 4> SweepInputs = {{
    {"rýchlosť pásu od [m/s]:", "1", "1 <-1000; 1000>", TFilterKind::SignedDecimal},
    {"rýchlosť pásu do [m/s]:", "30", "30 <-1000; 1000>", TFilterKind::SignedDecimal},
    {"počet rýchlostí:", "200", "200 <2; 2000>", TFilterKind::Digits},
    {"počet krokov na rýchlosť:", "100000", "100000 <10; 10000000>", TFilterKind::Digits},
}};
inline constexpr std::string_view SweepModeLabel = "spôsob:";

// Bad sweep inputs. The speed range message names the belt-speed field's
// enforced interval, written where "%" stands.
inline constexpr std::string_view MsgSweepSpeedRange = "Rýchlosť pásu musí byť v rozsahu %";
inline constexpr std::string_view MsgSweepSpeedOrder = "Rýchlosť pásu „od“ musí byť menšia ako „do“";
inline constexpr std::string_view MsgSweepCount = "Počet rýchlostí musí byť od 2 do 2000";
inline constexpr std::string_view MsgSweepSteps = "Počet krokov na rýchlosť musí byť od 10 do 10000000";

// The diagram: axis titles and the one-line legends of the analytic marks
// (sweep_marks.h).
inline constexpr std::string_view SweepAxisSpeed = "unášacia rýchlosť v₀ [m/s]";
inline constexpr std::string_view SweepAxisPosition = "súradnica x_min, x_max [m]";
inline constexpr std::string_view MarkEquilibriumLegend = "x*(v₀): rovnovážna poloha";
inline constexpr std::string_view MarkInstabilityLegend = "v_H: pod touto rýchlosťou je pokoj nestabilný";
inline constexpr std::string_view MarkAmplitudeLegend = "x* ± A(v₀): čisté kĺzanie podľa metódy stredovania";
inline constexpr std::string_view MarkStickSlipLegend = "v_S: pod touto rýchlosťou začína stick-slip";

// The CSV's header line (without its line end).
inline constexpr std::string_view SweepCsvHeader = "v0,x_min,x_max,w_max,A1,A2,regime";

// The analysis window's two views, in the order of its choice.
inline constexpr std::string_view ViewDiagramName = "Diagram";
inline constexpr std::string_view ViewMapName = "Mapa";

// The regime map's own inputs below the sweep's: the second parameter (listed
// by its field's label), then from, to and the number of its values. The
// hints of from and to name the chosen field's interval (MapInputHint).
inline constexpr std::string_view MapParamChoiceLabel = "parameter mapy:";
inline constexpr std::array<TSweepInputRow, 3> MapInputs = {{
    {"parameter od:", "0.0005", "", TFilterKind::SignedDecimal},
    {"parameter do:", "0.004", "", TFilterKind::SignedDecimal},
    {"počet hodnôt parametra:", "25", "25 <2; 500>", TFilterKind::Digits},
}};

// Bad map inputs. The range message names the parameter's label where "@"
// stands and its field's enforced interval where "%" stands.
inline constexpr std::string_view MsgMapValueRange = "Hodnota parametra „@“ musí byť v rozsahu %";
inline constexpr std::string_view MsgMapValueOrder = "Hodnota parametra „od“ musí byť menšia ako „do“";
inline constexpr std::string_view MsgMapCount = "Počet hodnôt parametra musí byť od 2 do 500";

// The map's title and the line of its legend that explains the shades.
inline constexpr std::string_view MapTitle = "Mapa režimov podľa rýchlosti pásu a parametra";
inline constexpr std::string_view MapShadeLegend = "amplitúda A2 [m]: svetlejšie menšia, tmavšie väčšia";
