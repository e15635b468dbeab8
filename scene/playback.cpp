/*
 * Turns real time into a fractional step on a track and chooses which states to show or export.
 * Advance, PlayOrPause, MoveToState and StepWhilePaused set a TPlayhead, and ShownIndex reads it
 * by flooring and clamping. AnimationFrames builds the GIF's state list on its own, and every step
 * lasts the track's StepSize in model time.
 */
#include "scene/playback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "model/param_table.h"
#include "runs/number_text.h"

double DefaultPlaybackSpeed()
{
    const TModelParams start = StartParams();
    // Half the start values' period: at a speed near it, one period takes about two real seconds,
    // and ties keep the earlier, slower speed.
    const double halfPeriod = std::numbers::pi * std::sqrt(start.Mass / start.SpringConstant);
    double best = PlaybackSpeeds.front();
    for (const double speed : PlaybackSpeeds)
        if (std::fabs(speed - halfPeriod) < std::fabs(best - halfPeriod)) best = speed;
    return best;
}

std::string PlaybackSpeedText(double speed) { return NumberText(speed) + " s/s"; }

double StepDuration(const TMechanismTrack& track)
{
    const double h = std::fabs(track.Params.StepSize);
    return h > 0 ? h : 1;
}

namespace {

// Steps from the first state to the state where the track's loop ends.
double LoopSteps(const TMechanismTrack& track)
{
    const double last = double(track.Count()) - 1;
    // A periodic track's last state equals its first, so its loop spans Count - 1 steps; any other
    // loop also spends one step on its last state.
    return track.Periodic ? last : last + 1;
}

}  // namespace

void Advance(TPlayhead& head, const TMechanismTrack& track, double realSeconds, double speed, bool loop)
{
    if (track.Count() < 2) {
        head.Step = 0;
        head.Playing = false;
        return;
    }
    // Example: with a step of 0.01 s, speed 2 and 0.05 real seconds, the head moves 10 steps.
    head.Step += realSeconds * speed / StepDuration(track);
    const double last = double(track.Count()) - 1;
    if (loop) {
        const double span = LoopSteps(track);
        // fmod keeps a negative sign, so the next line brings a backward step into [0, span).
        head.Step = std::fmod(head.Step, span);
        if (head.Step < 0) head.Step += span;
    } else if (head.Step >= last) {
        head.Step = last;
        head.Playing = false;
    }
}

std::size_t ShownIndex(const TPlayhead& head, const TMechanismTrack& track)
{
    if (track.Empty()) return 0;
    const double step = std::floor(head.Step);
    if (!(step > 0)) return 0;
    return std::min(track.Count() - 1, std::size_t(step));
}

void PlayOrPause(TPlayhead& head, const TMechanismTrack& track, bool playing, bool loop)
{
    playing = playing && track.Count() > 1;
    if (playing && !loop && ShownIndex(head, track) + 1 >= track.Count()) head.Step = 0;
    head.Playing = playing;
}

void MoveToState(TPlayhead& head, const TMechanismTrack& track, std::size_t index)
{
    if (!track.Empty()) head.Step = double(std::min(index, track.Count() - 1));
}

bool StepWhilePaused(TPlayhead& head, const TMechanismTrack& track, long steps)
{
    if (head.Playing || track.Empty()) return false;
    const long next = long(ShownIndex(head, track)) + steps;
    if (next < 0 || next >= long(track.Count()) || steps == 0) return false;
    head.Step = double(next);
    return true;
}

std::vector<std::size_t> AnimationFrames(const TMechanismTrack& track, double speed)
{
    std::vector<std::size_t> frames;
    if (track.Empty()) return frames;
    const std::size_t last = track.Count() - 1;
    const double stepsPerFrame = speed / AnimationFramesPerSecond / StepDuration(track);
    if (track.Periodic && last > 0) {
        // Frames are spread evenly over the loop: with last 100 and 2.5 steps a frame, there are
        // 40 frames at states 0, 2, 5, and so on, and state 100 is left out.
        const std::size_t count = std::max<std::size_t>(1, std::size_t(std::lround(double(last) / stepsPerFrame)));
        for (std::size_t k = 0; k < count; ++k) frames.push_back(std::size_t(double(k) * double(last) / double(count)));
        return frames;
    }
    for (std::size_t k = 0;; ++k) {
        const double step = std::floor(double(k) * stepsPerFrame);
        if (step >= double(last)) break;
        frames.push_back(std::size_t(step));
    }
    frames.push_back(last);
    return frames;
}
