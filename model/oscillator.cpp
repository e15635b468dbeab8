#include "model/oscillator.h"

#include "model/app_error.h"
#include "model/oscillator_law.h"

double FrictionValue(const TModelParams& p, double w)
{
    return FrictionOf<TCheckEachValue>(OscillatorLawOf(p), w);
}

double Acceleration(const TModelParams& p, double /*t*/, double x, double v)
{
    return AccelerationOf<TCheckEachValue>(OscillatorLawOf(p), x, v, p.TransportVelocity);
}

double SpringRatioOf(double springConstant, double mass)
{
    if (mass == 0) {
        if (springConstant == 0) RaiseInvalidOperation();
        RaiseDivisionByZero();
    }
    return Stored(springConstant / mass);
}
