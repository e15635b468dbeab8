#include "sweep/lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Built with -ffp-contract=off and without -ffast-math like the rest of the
// core: no multiply-add is fused and nothing reassociated, so a lane computes
// what the scalar code computes.

namespace {

// Eight doubles: one AVX-512 register, two AVX2 or four SSE2 / wasm SIMD
// registers; the compiler splits the operations as the target needs. A group
// is three of them, so that while one waits on its step's long chain of
// dependent operations the others go on: with AVX-512 one vector alone took
// twice the time per speed of two, two took 40 % more than three, four 55 %
// more (they no longer fit the registers). AVX2 and the baseline do as well
// with two or three, WebAssembly best with three.
using TVec = double __attribute__((vector_size(64)));
constexpr int VecLanes = sizeof(TVec) / sizeof(double);
constexpr int GroupVecs = GroupLanes / VecLanes;
static_assert(GroupLanes % VecLanes == 0);

// Per-processor versions, chosen at load time. Against the baseline, AVX2
// saved 15 % and AVX-512 (where a lane vector fills one register) another
// 60 % of a sweep's time.
// (A build may define SWEEP_CLONES empty to get one version for its own
// target flags: the tests do, to check each version on its own.)
#if !defined(SWEEP_CLONES) && defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SWEEP_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
#endif
#ifndef SWEEP_CLONES
#define SWEEP_CLONES
#endif

template <class T>
void Fill(T& target, double value)
{
    if constexpr (sizeof(T) == sizeof(double))
        target = value;
    else
        for (int i = 0; i < VecLanes; ++i) target[i] = value;
}

// The shared constants in every lane of T.
template <class T>
TOscillatorStep<T> Broadcast(const TOscillatorStep<double>& from)
{
    TOscillatorStep<T> k;
    const TOscillatorLaw<double>& law = from.Law;
    Fill(k.Law.MinusA, law.MinusA), Fill(k.Law.B, law.B), Fill(k.Law.C, law.C), Fill(k.Law.MinusC, law.MinusC);
    Fill(k.Law.Mass, law.Mass), Fill(k.Law.SpringRatio, law.SpringRatio);
    Fill(k.Size.H, from.Size.H), Fill(k.Size.Q, from.Size.Q), Fill(k.Size.ThreeH, from.Size.ThreeH);
    return k;
}

// The scalar integrator stops at the first stored value that is not finite.
// Here nothing stops: a non-finite value reaches the same step's x or v (every
// intermediate enters them by +, -, * or a division by a finite constant), and
// a non-finite x or v stays so in every later step (x_new = ... + x,
// v_new = ... + v). So a lane whose final x and v are finite never failed, and
// one that failed is known after its last step.
template <bool ByReciprocal, bool Measure, int N, class T>
[[gnu::always_inline]] inline void Advance(const TLaneConstants& constants, T* x, T* v, const T* v0, T* xMin,
                                           T* xMax, T* wMax, std::int64_t steps)
{
    const TOscillatorStep<T> k = Broadcast<T>(constants.Step);
    T lx[N], lv[N], lv0[N], lmin[N], lmax[N], lw[N];
    for (int j = 0; j < N; ++j) lx[j] = x[j], lv[j] = v[j], lv0[j] = v0[j];
    if constexpr (Measure)
        for (int j = 0; j < N; ++j) lmin[j] = xMin[j], lmax[j] = xMax[j], lw[j] = wMax[j];
    for (std::int64_t i = 0; i < steps; ++i) {
        for (int j = 0; j < N; ++j) {
            // Multiplying by an exact reciprocal saves 14-20 % of a sweep.
            OscillatorStep<TCheckNothing, ByReciprocal>(k, lx[j], lv[j], lv0[j]);
            if constexpr (Measure) {
                // Ties keep the earlier value, as a running "if (x < min)".
                lmin[j] = lx[j] < lmin[j] ? lx[j] : lmin[j];
                lmax[j] = lx[j] > lmax[j] ? lx[j] : lmax[j];
                const T w = lv[j] - lv0[j];
                lw[j] = w > lw[j] ? w : lw[j];
            }
        }
    }
    for (int j = 0; j < N; ++j) x[j] = lx[j], v[j] = lv[j];
    if constexpr (Measure)
        for (int j = 0; j < N; ++j) xMin[j] = lmin[j], xMax[j] = lmax[j], wMax[j] = lw[j];
}

template <bool ByReciprocal, bool Measure>
[[gnu::always_inline]] inline void AdvanceVectors(const TLaneConstants& k, TLaneGroup& g, std::int64_t steps)
{
    TVec x[GroupVecs], v[GroupVecs], v0[GroupVecs], xMin[GroupVecs], xMax[GroupVecs], wMax[GroupVecs];
    std::memcpy(x, g.X, sizeof x);
    std::memcpy(v, g.V, sizeof v);
    std::memcpy(v0, g.V0, sizeof v0);
    std::memcpy(xMin, g.XMin, sizeof xMin);
    std::memcpy(xMax, g.XMax, sizeof xMax);
    std::memcpy(wMax, g.WMax, sizeof wMax);
    Advance<ByReciprocal, Measure, GroupVecs>(k, x, v, v0, xMin, xMax, wMax, steps);
    std::memcpy(g.X, x, sizeof x);
    std::memcpy(g.V, v, sizeof v);
    std::memcpy(g.XMin, xMin, sizeof xMin);
    std::memcpy(g.XMax, xMax, sizeof xMax);
    std::memcpy(g.WMax, wMax, sizeof wMax);
}

// One function per variant, each cloned per processor.
SWEEP_CLONES void GroupByReciprocal(const TLaneConstants& k, TLaneGroup& g, std::int64_t steps)
{
    AdvanceVectors<true, false>(k, g, steps);
}
SWEEP_CLONES void GroupByReciprocalMeasured(const TLaneConstants& k, TLaneGroup& g, std::int64_t steps)
{
    AdvanceVectors<true, true>(k, g, steps);
}
SWEEP_CLONES void GroupByDivision(const TLaneConstants& k, TLaneGroup& g, std::int64_t steps)
{
    AdvanceVectors<false, false>(k, g, steps);
}
SWEEP_CLONES void GroupByDivisionMeasured(const TLaneConstants& k, TLaneGroup& g, std::int64_t steps)
{
    AdvanceVectors<false, true>(k, g, steps);
}

template <bool ByReciprocal, bool Measure>
void AdvanceOne(const TLaneConstants& k, TLaneState& s, std::int64_t steps)
{
    Advance<ByReciprocal, Measure, 1>(k, &s.X, &s.V, &s.V0, &s.XMin, &s.XMax, &s.WMax, steps);
}

bool IsPowerOfTwo(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    return fraction == 0.5 || fraction == -0.5;
}

}  // namespace

TLaneConstants LaneConstantsOf(const TModelParams& p)
{
    TLaneConstants k;
    k.Step = OscillatorStepOf(p);
    const double reciprocal = 1 / p.Mass;
    k.MassByReciprocal = IsPowerOfTwo(p.Mass) && std::isfinite(reciprocal);
    if (k.MassByReciprocal) k.Step.Law.Mass = reciprocal;
    return k;
}

void AdvanceGroup(const TLaneConstants& k, TLaneGroup& group, bool measure, std::int64_t steps)
{
    if (k.MassByReciprocal)
        (measure ? GroupByReciprocalMeasured : GroupByReciprocal)(k, group, steps);
    else
        (measure ? GroupByDivisionMeasured : GroupByDivision)(k, group, steps);
}

void AdvanceSingle(const TLaneConstants& k, TLaneState& state, bool measure, std::int64_t steps)
{
    if (k.MassByReciprocal)
        (measure ? AdvanceOne<true, true> : AdvanceOne<true, false>)(k, state, steps);
    else
        (measure ? AdvanceOne<false, true> : AdvanceOne<false, false>)(k, state, steps);
}

void AdvanceStates(const TModelParams& params, std::span<const double> speeds, std::span<double> x,
                   std::span<double> v, std::int64_t steps)
{
    const TLaneConstants k = LaneConstantsOf(params);
    for (std::size_t first = 0; first < speeds.size(); first += GroupLanes) {
        const std::size_t count = std::min<std::size_t>(GroupLanes, speeds.size() - first);
        TLaneGroup g{};
        for (int i = 0; i < GroupLanes; ++i) {
            // Padding lanes repeat the group's first speed and state.
            const std::size_t from = first + (std::size_t(i) < count ? i : 0);
            g.V0[i] = speeds[from];
            g.X[i] = x[from];
            g.V[i] = v[from];
        }
        AdvanceGroup(k, g, false, steps);
        for (std::size_t i = 0; i < count; ++i) x[first + i] = g.X[i], v[first + i] = g.V[i];
    }
}
