#pragma once
// What the mechanism plays: the states of one trajectory and its parameters.
#include <cstddef>
#include <optional>
#include <vector>

#include "model/chart_table.h"
#include "model/model_params.h"
#include "runs/sim_state.h"
#include "sweep/settled_motion.h"

struct TMechanismTrack {
    TModelParams Params;  // SpringRatio set
    std::vector<double> T, X, V;
    // The last state is the loop's end, which the first begins again (whole
    // periods of a settled motion).
    bool Periodic = false;
    // The main window's run: its charts ring the state shown.
    bool MainRun = false;

    std::size_t Count() const { return X.size(); }
    bool Empty() const { return X.empty(); }
};

// States 0 ... lastIndex of a run's trajectory (0 the rest it starts from);
// none where no step is shown (lastIndex 0).
TMechanismTrack TrackOfRun(const TModelParams& params, const TTrajectory& trajectory, int lastIndex);

// The states of a settled motion; whole periods loop (none where it failed).
TMechanismTrack TrackOfSettledMotion(const TSettledMotion& motion);

// One state of a track.
struct TSceneState {
    double T = 0, X = 0, V = 0;
};
TSceneState StateAt(const TMechanismTrack& track, std::size_t index);

// x*, where the rest state exists.
std::optional<double> RestPositionOf(const TModelParams& params);

// The forces on the block: the spring's -k x and the friction's -F(v - v0)
// (the friction law of the runs, unchecked: a picture never raises).
double SpringForce(const TModelParams& params, double x);
double FrictionForce(const TModelParams& params, double v);

// A chart's column at state `index`, as the run derives it: w = v - v0 and
// the log's f() = F(w).
double TrackColumn(const TMechanismTrack& track, TTrajectoryColumn column, std::size_t index);
