#pragma once
// The mechanism's picture of one state: a fixed wall, the spring as a coil
// from the wall to the block, the block light while the belt carries it and
// dark while it slips (the sweep's stick rule), the belt under it with marks
// that travel at v0, the rest state x* marked under the belt, the forces on
// the block as arrows to one scale, and the state's numbers.
#include <optional>

#include "scene/mechanism_track.h"
#include "scene/scene_shapes.h"

// How a trajectory maps into the picture, computed once from all its states
// so that the picture does not jump while it plays.
struct TSceneScale {
    double XMin = 0;           // the x at which the coil is shortest
    double PixelsPerUnit = 1;  // of x (and of the belt's travel)
    double PixelsPerForce = 0;  // of both arrows
};
TSceneScale SceneScaleOf(const TMechanismTrack& track);

// The block's left edge at position x.
double BlockLeftOf(const TSceneScale& scale, double x);

TScene MechanismScene(const TModelParams& params, const TSceneState& state, const TSceneScale& scale);
