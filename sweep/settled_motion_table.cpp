/*
 * Turns a settled motion into the Slovak texts of its part: the heading with the belt speed, the
 * read-out lines under the charts, one state's text for the pointer and the rest state's mark.
 * Every number goes through SixDigitNumber.
 */
#include "sweep/settled_motion_table.h"

#include "runs/shortest_number.h"
#include "sweep/sweep_texts.h"

std::string SettledMotionHeading(const TSettledMotion& m)
{
    return std::string(SettledPartTitle) + " pri v₀ = " + SixDigitNumber(m.Speed()) + " m/s";
}

std::vector<std::string> SettledMotionReadouts(const TSettledMotion& m)
{
    // An error replaces every other read-out, since a motion with an error shows no states.
    if (!m.Error.empty()) return {std::string(RegimeError) + ": " + m.Error};
    std::vector<std::string> lines;
    if (m.Periodic)
        lines.push_back("perióda T = " + SixDigitNumber(m.Period) + " s");
    else
        lines.push_back("tri celé periódy nenastali do " + std::to_string(SettledMaxSteps) + " krokov: posledných " +
                        std::to_string(SettledFallbackStates) + " krokov");
    lines.push_back("amplitúda (x_max − x_min)/2 = " + SixDigitNumber(m.Amplitude) + " m");
    // The share is printed as StuckShare times 100, and its unit word follows Periodic: a share of
    // the period when three periods came, otherwise a share of the fallback steps.
    lines.push_back(std::string(SettledStuckLegend) + ": " + SixDigitNumber(100 * m.StuckShare) +
                    (m.Periodic ? " % periódy" : " % krokov"));
    if (m.AveragedAmplitude)
        lines.push_back("A(v₀) podľa metódy stredovania = " + SixDigitNumber(*m.AveragedAmplitude) + " m");
    return lines;
}

std::string SettledStateText(const TSettledMotion& m, std::size_t i)
{
    return "t = " + SixDigitNumber(m.T[i]) + ", x = " + SixDigitNumber(m.X[i]) + ", v = " + SixDigitNumber(m.V[i]) +
           ", " + std::string(m.Stuck[i] ? SettledStuckLegend : SettledSlipLegend);
}

std::string SettledRestText(const TSettledMotion& m)
{
    // Without a rest state the mark text is empty.
    return m.RestPosition ? "x* = " + SixDigitNumber(*m.RestPosition) : std::string();
}
