/*
 * Names a speed's regime from its measured extremes. Also holds the stick tolerance, the split of
 * steps into phases and the row filling that the sweep's runs share.
 */
#include "sweep/sweep_regime.h"

#include <algorithm>
#include <cmath>

#include "model/app_error.h"
#include "sweep/sweep_texts.h"

std::string_view RegimeText(TSweepRegime regime)
{
    switch (regime) {
    case TSweepRegime::NotDone: break;
    case TSweepRegime::Growing: return RegimeGrowing;
    case TSweepRegime::Decaying: return RegimeDecaying;
    case TSweepRegime::Rest: return RegimeRest;
    case TSweepRegime::StickSlip: return RegimeStickSlip;
    case TSweepRegime::PureSlip: return RegimePureSlip;
    case TSweepRegime::Error: return RegimeError;
    }
    // NotDone breaks out of the switch to reach this empty text.
    return "";
}

TSweepRegime ClassifyRegime(double v0, double xMin, double wMax, double a1, double a2)
{
    if (a2 > 1.01 * a1) return TSweepRegime::Growing;
    if (a2 < 0.99 * a1) return TSweepRegime::Decaying;
    // Rest needs an amplitude tiny against the position's scale: xMin = 3 gives a threshold of
    // 4e-9.
    if (a2 <= 1e-9 * (1 + std::fabs(xMin))) return TSweepRegime::Rest;
    if (wMax >= -StickTolerance(v0)) return TSweepRegime::StickSlip;
    return TSweepRegime::PureSlip;
}

double StickTolerance(double v0) { return 0.01 * std::max(1.0, std::fabs(v0)); }

bool Sticks(double v0, double v) { return std::fabs(v - v0) <= StickTolerance(v0); }

TSweepPhases SweepPhasesOf(std::int32_t steps)
{
    const std::int64_t measured = steps / 5;
    // Example: steps = 1005 gives measured = 201 and phases 804, 100, 101, so an odd measured
    // count puts its extra step in the second half.
    return {steps - measured, measured / 2, measured - measured / 2};
}

void FillSweepRow(TSweepRow& row, double endX, double endV, const TSweepExtremes& e)
{
    row.EndX = endX;
    row.EndV = endV;
    // A non-finite end skips the extremes, so the numbers keep their earlier values (0 on a fresh
    // row).
    if (!std::isfinite(endX) || !std::isfinite(endV)) {
        row.Regime = TSweepRegime::Error;
        row.Message = MsgOverflow;
        return;
    }
    // Ties keep the first half's value, as one running minimum would.
    row.XMin = e.Min2 < e.Min1 ? e.Min2 : e.Min1;
    row.XMax = e.Max2 > e.Max1 ? e.Max2 : e.Max1;
    row.WMax = e.WMax;
    row.A1 = (e.Max1 - e.Min1) / 2;
    row.A2 = (e.Max2 - e.Min2) / 2;
    row.Regime = ClassifyRegime(row.Speed, row.XMin, row.WMax, row.A1, row.A2);
}
