#pragma once
// The program's own scalar integration of one belt speed (IntegrateRKN with a
// plain function, as the runs call it), the reference every lane must equal.
// A long run is integrated in chunks: IntegrateRKN starts from the values it
// is given and the acceleration does not depend on t, so chunks chained end to
// start equal one long run.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/app_error.h"
#include "model/integrator.h"
#include "model/oscillator.h"
#include "sweep/sweep.h"

namespace scalar_reference {

inline TModelParams Current;
inline double CurrentAcceleration(double t, double x, double v) { return Acceleration(Current, t, x, v); }

// Same bits (tells -0 from 0).
inline bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// States after each of `steps` steps from (x0, v0); when the integrator raises
// its error, `Error` holds the message and the states stop before that step.
struct TTrajectoryPart {
    std::vector<double> X, V;  // index i: after step i + 1
    std::string Error;
};

inline TTrajectoryPart Integrate(const TModelParams& params, double speed, double x0, double v0, std::int32_t steps)
{
    Current = params;
    Current.TransportVelocity = speed;
    const double unset = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> x(steps + 1, unset), v(steps + 1, unset);
    TTrajectoryPart part;
    try {
        IntegrateRKN(CurrentAcceleration, x, v, 0, x0, v0, params.StepSize, steps);
    } catch (const TAppError& e) {
        part.Error = e.Message();
    }
    // The integrator writes a step's values only once they all passed.
    std::size_t written = 1;
    while (written < x.size() && x[written] == x[written]) ++written;
    part.X.assign(x.begin() + 1, x.begin() + written);
    part.V.assign(v.begin() + 1, v.begin() + written);
    return part;
}

// One speed's row as the sweep defines it, from the scalar integration in chunks.
inline TSweepRow Row(const TModelParams& params, double speed, std::int32_t steps, double x0 = 0, double v0 = 0)
{
    TSweepRow row;
    row.Speed = speed;
    const std::int32_t measured = steps / 5, firstHalfEnd = steps - measured + measured / 2;
    const double inf = std::numeric_limits<double>::infinity();
    double min1 = inf, max1 = -inf, min2 = inf, max2 = -inf, wMax = -inf;
    double x = x0, v = v0;
    constexpr std::int32_t Chunk = 5000;
    for (std::int32_t done = 0; done < steps;) {
        const std::int32_t n = std::min(Chunk, steps - done);
        const TTrajectoryPart part = Integrate(params, speed, x, v, n);
        for (std::size_t i = 0; i < part.X.size(); ++i) {
            const std::int32_t step = done + static_cast<std::int32_t>(i) + 1;
            if (step <= steps - measured) continue;
            double& lo = step <= firstHalfEnd ? min1 : min2;
            double& hi = step <= firstHalfEnd ? max1 : max2;
            if (part.X[i] < lo) lo = part.X[i];
            if (part.X[i] > hi) hi = part.X[i];
            if (part.V[i] - speed > wMax) wMax = part.V[i] - speed;
        }
        if (!part.Error.empty()) {
            row.Regime = TSweepRegime::Error;
            row.Message = part.Error;
            return row;
        }
        x = part.X.back(), v = part.V.back();
        done += n;
    }
    row.EndX = x, row.EndV = v;
    row.XMin = min2 < min1 ? min2 : min1;
    row.XMax = max2 > max1 ? max2 : max1;
    row.WMax = wMax;
    row.A1 = (max1 - min1) / 2;
    row.A2 = (max2 - min2) / 2;
    row.Regime = ClassifyRegime(speed, row.XMin, row.WMax, row.A1, row.A2);
    return row;
}

}  // namespace scalar_reference
