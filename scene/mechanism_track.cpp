/*
 * Builds the tracks the mechanism plays, from a main-window run cut to its shown steps or from a
 * settled motion, and reads states, the rest position, forces and chart columns back out of them.
 * StateAt and TrackColumn read the same index from T, X and V with at(), so an index past the end
 * throws.
 */
#include "scene/mechanism_track.h"

#include <algorithm>

#include "model/oscillator_law.h"
#include "model/rest_state.h"

TMechanismTrack TrackOfRun(const TModelParams& params, const TTrajectory& trajectory, int lastIndex)
{
    TMechanismTrack track;
    track.Params = params;
    track.MainRun = true;
    // If lastIndex is below 1, the track keeps its parameters and MainRun but has no states.
    if (lastIndex < 1) return track;  // no step shown: nothing to play
    // States 0 through lastIndex, capped at MaxSteps: lastIndex 10 copies 11 states of each
    // column, so the trajectory must hold at least that many.
    const std::size_t count = std::size_t(std::min(lastIndex, MaxSteps) + 1);
    track.T.assign(trajectory.Time.begin(), trajectory.Time.begin() + std::ptrdiff_t(count));
    track.X.assign(trajectory.Position.begin(), trajectory.Position.begin() + std::ptrdiff_t(count));
    track.V.assign(trajectory.Velocity.begin(), trajectory.Velocity.begin() + std::ptrdiff_t(count));
    return track;
}

TMechanismTrack TrackOfSettledMotion(const TSettledMotion& motion)
{
    TMechanismTrack track;
    track.Params = motion.Params;
    // A failed motion keeps its parameters but no states, so the track is empty and not periodic.
    if (!motion.Error.empty()) return track;
    track.T = motion.T;
    track.X = motion.X;
    track.V = motion.V;
    track.Periodic = motion.Periodic;
    return track;
}

TSceneState StateAt(const TMechanismTrack& track, std::size_t index)
{
    return {track.T.at(index), track.X.at(index), track.V.at(index)};
}

std::optional<double> RestPositionOf(const TModelParams& params)
{
    const std::optional<TRestState> rest = RestStateOf(params);
    if (!rest) return std::nullopt;
    return rest->Position;
}

double SpringForce(const TModelParams& params, double x) { return -params.SpringConstant * x; }

double FrictionForce(const TModelParams& params, double v)
{
    return -FrictionOf<TCheckNothing>(OscillatorLawOf(params), v - params.TransportVelocity);
}

double TrackColumn(const TMechanismTrack& track, TTrajectoryColumn column, std::size_t index)
{
    switch (column) {
    case TTrajectoryColumn::Time: return track.T.at(index);
    case TTrajectoryColumn::Position: return track.X.at(index);
    case TTrajectoryColumn::Velocity: return track.V.at(index);
    case TTrajectoryColumn::RelVelocity: return track.V.at(index) - track.Params.TransportVelocity;
    // Friction falls through to the negated FrictionForce, which gives F(v - v0) itself rather
    // than the force on the block.
    case TTrajectoryColumn::Friction: break;
    }
    return -FrictionForce(track.Params, track.V.at(index));
}
