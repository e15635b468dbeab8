#include "model/oscillator.h"

#include "model/app_error.h"

double FrictionValue(const TModelParams& p, double w)
{
    const double sum = (-p.CoefA) * w + ((p.CoefB * w) * w) * w;
    // The constant term follows the sign of w; w = 0 counts as negative.
    return Stored(w > 0 ? sum + p.CoefC : sum - p.CoefC);
}

double Acceleration(const TModelParams& p, double /*t*/, double x, double v)
{
    const double w = Stored(v - p.TransportVelocity);
    // m x'' = -f(w) - k x; SpringRatio already holds k/m. Negating the
    // friction is exact, so this equals a*w - b*w^3 -/+ c bit for bit.
    return Stored(-FrictionValue(p, w) / p.Mass - p.SpringRatio * x);
}

double SpringRatioOf(double springConstant, double mass)
{
    if (mass == 0) {
        if (springConstant == 0) RaiseInvalidOperation();
        RaiseDivisionByZero();
    }
    return Stored(springConstant / mass);
}
