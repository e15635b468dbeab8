#include "sweep/settled_motion.h"

#include <algorithm>
#include <cmath>

#include "model/app_error.h"
#include "model/oscillator_law.h"
#include "runs/shortest_number.h"
#include "sweep/settled_motion_table.h"
#include "sweep/sweep_marks.h"

namespace {

// The time after `steps` steps of a run: h added once per step from 0.
double TimeAfter(std::int64_t steps, double h)
{
    double t = 0;
    for (std::int64_t i = 0; i < steps; ++i) t = t + h;
    return t;
}

std::optional<double> RestPositionOf(const TModelParams& params)
{
    try {
        return EquilibriumPosition(params, params.TransportVelocity);
    } catch (const TAppError&) {
        return std::nullopt;  // beyond the double range: no rest state to cross
    }
}

// The states after each step from the row's end state, until the fourth
// upward crossing of the rest state or SettledMaxSteps steps. Index 0 is the
// end state itself, index i the state i steps later.
struct TContinuation {
    std::vector<double> X, V;
    std::vector<std::size_t> Crossings;  // indices of the states just past each crossing
};

TContinuation Continue(const TModelParams& params, const TSweepRow& row, std::optional<double> rest)
{
    // The runs' check of every stored value, and their division by the mass.
    const TOscillatorStep<double> step{OscillatorLawOf(params), RknStepSizeOf<TCheckEachValue>(params.StepSize)};
    const double v0 = params.TransportVelocity;
    TContinuation c;
    // Room for every step at once: only the pages written are ever touched.
    constexpr std::size_t MaxSteps = SettledMaxSteps;
    c.X.reserve(MaxSteps + 1), c.V.reserve(MaxSteps + 1);
    double x = row.EndX, v = row.EndV;
    c.X.push_back(x), c.V.push_back(v);
    for (std::size_t i = 1; i <= MaxSteps; ++i) {
        const double before = x;
        OscillatorStep<TCheckEachValue>(step, x, v, v0);
        c.X.push_back(x), c.V.push_back(v);
        if (rest && before < *rest && x >= *rest) {
            c.Crossings.push_back(i);
            if (c.Crossings.size() == SettledPeriods + 1) break;
        }
    }
    return c;
}

// When the motion passes x* upwards between the states i - 1 and i, in steps
// after the first of them, by linear interpolation between the two.
double CrossingStep(const TContinuation& c, std::size_t i, double rest)
{
    return double(i - 1) + (rest - c.X[i - 1]) / (c.X[i] - c.X[i - 1]);
}

void Measure(TSettledMotion& m)
{
    const double v0 = m.Speed();
    m.Stuck.resize(m.V.size());
    for (std::size_t i = 0; i < m.V.size(); ++i) m.Stuck[i] = Sticks(v0, m.V[i]) ? 1 : 0;
    const auto [lo, hi] = std::minmax_element(m.X.begin(), m.X.end());
    m.Amplitude = (*hi - *lo) / 2;
    // The loop's end is its start again: it counts once.
    const std::size_t counted = m.Periodic ? m.Stuck.size() - 1 : m.Stuck.size();
    const auto stuck = std::count(m.Stuck.begin(), m.Stuck.begin() + std::ptrdiff_t(counted), 1);
    m.StuckShare = double(stuck) / double(counted);
    if (m.Periodic && stuck == 0) m.AveragedAmplitude = AveragedAmplitude(m.Params, v0);
}

}  // namespace

TSettledMotion SettledMotionOf(const TSweepRequest& request, const TSweepRow& row)
{
    return SettledMotionOf(request.Params, request.Settings.Steps, row);
}

TSettledMotion SettledMotionOf(const TModelParams& params, std::int32_t steps, const TSweepRow& row)
{
    TSettledMotion m;
    m.Params = params;
    m.Params.TransportVelocity = row.Speed;
    if (row.Regime == TSweepRegime::Error || !std::isfinite(row.EndX) || !std::isfinite(row.EndV)) {
        m.Error = row.Message.empty() ? std::string(MsgOverflow) : row.Message;
        return m;
    }
    m.RestPosition = RestPositionOf(m.Params);
    TContinuation c;
    try {
        c = Continue(m.Params, row, m.RestPosition);
    } catch (const TAppError& e) {
        m.Error = e.Message();
        return m;
    }
    std::size_t first = 0, last = c.X.size() - 1;
    m.Periodic = c.Crossings.size() == SettledPeriods + 1;
    const double h = m.Params.StepSize;
    if (m.Periodic) {
        first = c.Crossings.front();
        last = c.Crossings.back();
        const double between =
            CrossingStep(c, c.Crossings.back(), *m.RestPosition) - CrossingStep(c, c.Crossings.front(), *m.RestPosition);
        m.Period = std::fabs(between * h) / SettledPeriods;
    } else {
        first = last + 1 - std::size_t(SettledFallbackStates);
    }
    m.FirstStep = std::int64_t{steps} + std::int64_t(first);
    m.X.assign(c.X.begin() + std::ptrdiff_t(first), c.X.begin() + std::ptrdiff_t(last) + 1);
    m.V.assign(c.V.begin() + std::ptrdiff_t(first), c.V.begin() + std::ptrdiff_t(last) + 1);
    m.T.resize(m.X.size());
    double t = TimeAfter(m.FirstStep, h);
    for (double& time : m.T) time = t, t = t + h;
    Measure(m);
    return m;
}

std::string SettledMotionCsv(const TSettledMotion& m)
{
    std::string csv(SettledMotionCsvHeader);
    csv += "\r\n";
    csv.reserve(csv.size() + m.T.size() * 64);
    for (std::size_t i = 0; i < m.T.size(); ++i) {
        AppendShortestNumber(csv, m.T[i]);
        csv += ',';
        AppendShortestNumber(csv, m.X[i]);
        csv += ',';
        AppendShortestNumber(csv, m.V[i]);
        csv += m.Stuck[i] ? ",1\r\n" : ",0\r\n";
    }
    return csv;
}
