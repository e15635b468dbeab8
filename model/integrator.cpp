#include "model/integrator.h"

#include "model/app_error.h"
#include "model/rkn_step.h"

void IntegrateRKN(TAccelerationFunc F, std::span<double> X, std::span<double> V, double startTime,
                  double startPosition, double startVelocity, double h, std::int32_t n)
{
    X[0] = startPosition;
    V[0] = startVelocity;
    const TRknStepSize<double> size = RknStepSizeOf<TCheckEachValue>(h);
    if (n <= 0) return;

    double t = startTime;
    double x = startPosition;
    double v = startVelocity;
    for (std::int32_t i = 1; i <= n; ++i) {
        RknStep<TCheckEachValue>(F, size, t, x, v);
        t = Stored(t + h);
        X[i] = x;
        V[i] = v;
    }
}
