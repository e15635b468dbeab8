#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/param_table.h"
#include "scene/playback.h"

namespace {

TMechanismTrack Steps(std::size_t count, double h, bool periodic)
{
    TMechanismTrack track;
    track.Params = StartParams();
    track.Params.StepSize = h;
    for (std::size_t i = 0; i < count; ++i) {
        track.T.push_back(double(i) * h);
        track.X.push_back(double(i));
        track.V.push_back(0);
    }
    track.Periodic = periodic;
    return track;
}

TEST(Playback, DefaultSpeedPlaysAStartPeriodInAboutTwoSeconds)
{
    const TModelParams p = StartParams();
    const double period = 2 * std::numbers::pi * std::sqrt(p.Mass / p.SpringConstant);
    const double seconds = period / DefaultPlaybackSpeed();
    EXPECT_GT(seconds, 1.5);
    EXPECT_LT(seconds, 2.5);
}

TEST(Playback, PlayPauseTheSliderAndTheArrows)
{
    const TMechanismTrack run = Steps(11, 0.1, false);
    TPlayhead head;
    PlayOrPause(head, Steps(1, 0.1, false), true, true);
    EXPECT_FALSE(head.Playing) << "one state never plays";
    // At the end without the loop, playing starts over; with it, it goes on from there.
    head.Step = 10;
    PlayOrPause(head, run, true, true);
    EXPECT_EQ(ShownIndex(head, run), 10u);
    PlayOrPause(head, run, true, false);
    EXPECT_TRUE(head.Playing);
    EXPECT_EQ(ShownIndex(head, run), 0u);
    // The arrows only while paused, never past either end.
    EXPECT_FALSE(StepWhilePaused(head, run, 1));
    PlayOrPause(head, run, false, false);
    EXPECT_FALSE(StepWhilePaused(head, run, -1));
    EXPECT_TRUE(StepWhilePaused(head, run, 1));
    EXPECT_EQ(ShownIndex(head, run), 1u);
    // The slider: the last state for any index past it.
    MoveToState(head, run, 99);
    EXPECT_EQ(ShownIndex(head, run), 10u);
    EXPECT_FALSE(StepWhilePaused(head, run, 1));
}

TEST(Playback, StopsAtTheEndOrLoops)
{
    const TMechanismTrack run = Steps(11, 0.1, false);  // 1 s of model time
    TPlayhead head{0, true};
    Advance(head, run, 0.25, 2, false);  // 0.5 model s: 5 steps
    EXPECT_EQ(ShownIndex(head, run), 5u);
    Advance(head, run, 1, 2, false);
    EXPECT_EQ(ShownIndex(head, run), 10u);
    EXPECT_FALSE(head.Playing);

    // Looping, a run starts again after its last state ...
    head = {9.5, true};
    Advance(head, run, 0.05, 2, true);  // one step on
    EXPECT_EQ(ShownIndex(head, run), 10u);
    Advance(head, run, 0.05, 2, true);
    EXPECT_EQ(ShownIndex(head, run), 0u);
    EXPECT_TRUE(head.Playing);
    // ... and whole periods skip their end, which is their start.
    const TMechanismTrack cycle = Steps(11, 0.1, true);
    head = {9.5, true};
    Advance(head, cycle, 0.05, 2, true);
    EXPECT_EQ(ShownIndex(head, cycle), 0u);
}

TEST(Playback, AnimationFramesAt25PerSecondOfModelTime)
{
    // 10 model seconds in steps of 0.01 at 1 s/s: 250 frames, 4 steps apart.
    const TMechanismTrack cycle = Steps(1001, 0.01, true);
    const std::vector<std::size_t> loop = AnimationFrames(cycle, 1);
    ASSERT_EQ(loop.size(), 250u);
    EXPECT_EQ(loop.front(), 0u);
    EXPECT_EQ(loop.back(), 996u);  // the next frame would be the loop's end, the first again
    // A run shows its first and last state.
    const std::vector<std::size_t> run = AnimationFrames(Steps(1001, 0.01, false), 2);
    ASSERT_EQ(run.size(), 126u);
    EXPECT_EQ(run.front(), 0u);
    EXPECT_EQ(run[1], 8u);
    EXPECT_EQ(run.back(), 1000u);
}

}  // namespace
