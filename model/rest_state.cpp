#include "model/rest_state.h"

#include <cmath>

#include "model/app_error.h"
#include "model/oscillator.h"

std::optional<TRestState> RestStateOf(const TModelParams& p)
{
    if (!(p.SpringConstant > 0) || !(p.Mass > 0)) return std::nullopt;
    const double v0 = p.TransportVelocity;
    double atBelt = 0;
    try {
        atBelt = FrictionValue(p, -v0);  // the mass at rest slides at w = -v0
    } catch (const TAppError&) {
        return std::nullopt;  // beyond the double range: no place to draw
    }
    const double position = -atBelt / p.SpringConstant;
    if (!std::isfinite(position)) return std::nullopt;
    // The friction law's slope at w = -v0 is -a + 3 b v0^2.
    const double rise = 3 * p.CoefB * v0 * v0 - p.CoefA;
    const TRestStability stability = rise > 0   ? TRestStability::Stable
                                     : rise < 0 ? TRestStability::Unstable
                                                : TRestStability::Neutral;
    return TRestState{position, stability};
}
