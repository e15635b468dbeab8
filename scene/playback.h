#pragma once
// How the mechanism plays a track: its speeds (model seconds per real
// second), the step shown as real time passes, and the frames of its
// animation.
#include <array>
#include <cstddef>
#include <vector>

#include "scene/mechanism_track.h"

inline constexpr std::array<double, 9> PlaybackSpeeds = {0.25, 0.5, 1, 2, 3, 5, 10, 20, 50};

// The speed at which one period of the start values, 2 pi sqrt(m / k), takes
// about two real seconds.
double DefaultPlaybackSpeed();

// "3 s/s"
std::string PlaybackSpeedText(double speed);

// Model seconds from one state to the next (1 where the step is 0).
double StepDuration(const TMechanismTrack& track);

// Where the playing stands, in steps from the first state (fractional).
struct TPlayhead {
    double Step = 0;
    bool Playing = false;
};

// Moves on by `realSeconds` at `speed`. With `loop`, a periodic track goes
// on from its first state where its loop ends (its last state is the loop's
// end, the same as its first), another starts again after its last state;
// without, it stops on its last state.
void Advance(TPlayhead& head, const TMechanismTrack& track, double realSeconds, double speed, bool loop);

// The state shown.
std::size_t ShownIndex(const TPlayhead& head, const TMechanismTrack& track);

// Plays or pauses. A track of fewer than two states never plays; at the end
// of a track played without the loop, playing starts it over.
void PlayOrPause(TPlayhead& head, const TMechanismTrack& track, bool playing, bool loop);

// Shows state `index`, or the last where the track is shorter (the slider).
void MoveToState(TPlayhead& head, const TMechanismTrack& track, std::size_t index);

// The arrows: `steps` states on (back where negative) while paused, never
// past either end; false where nothing moved.
bool StepWhilePaused(TPlayhead& head, const TMechanismTrack& track, long steps);

// The animation's frames, 25 a second of model time at `speed`, as the state
// each shows: a periodic track its whole periods once, the loop's end left
// out (the first frame follows the last seamlessly); another every state
// from the first to the last.
inline constexpr int AnimationFramesPerSecond = 25;
std::vector<std::size_t> AnimationFrames(const TMechanismTrack& track, double speed);
