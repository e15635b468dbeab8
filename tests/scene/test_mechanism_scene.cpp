#include <gtest/gtest.h>

#include <cmath>

#include "model/oscillator.h"
#include "model/param_table.h"
#include "scene/mechanism_scene.h"
#include "scene/scene_table.h"
#include "sweep/sweep_regime.h"

namespace {

TModelParams Start()
{
    TModelParams p = StartParams();
    p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
    return p;
}

// A track over x in [-5, 15] whose largest force is 15 (the spring at x = 15).
TMechanismTrack Track(const TModelParams& p)
{
    TMechanismTrack track;
    track.Params = p;
    track.T = {0, 1, 2};
    track.X = {-5, 0, 15};
    track.V = {0, 10, 3};
    return track;
}

const TShape& Only(const TScene& scene, TScenePart part, TShapeKind kind)
{
    const TShape* found = nullptr;
    for (const TShape& shape : scene)
        if (shape.Part == part && shape.Kind == kind) {
            EXPECT_EQ(found, nullptr) << "more than one shape of the part";
            found = &shape;
        }
    EXPECT_NE(found, nullptr);
    return *found;
}

double Length(const TShape& arrow) { return arrow.Points[1].X - arrow.Points[0].X; }

TEST(MechanismScene, FollowsTheStateTable)
{
    const TModelParams p = Start();
    const TSceneScale scale = SceneScaleOf(Track(p));
    const double tolerance = StickTolerance(p.TransportVelocity);
    struct TCase {
        double X, V;
        bool Light;  // the belt carries the block
    };
    const TCase cases[] = {
        {-5, 0, false},                      // the coil shortest, slipping back
        {0, 10, true},                       // at the belt's speed
        {2.5, 10 + tolerance, true},         // at the edge of the stick rule
        {2.5, 10 - tolerance * 1.01, false},  // just past it
        {15, 3, false},                      // the coil longest
        {7.25, -4, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.X << ", v = " << c.V);
        const TScene scene = MechanismScene(p, {1.5, c.X, c.V}, scale);

        // The coil runs from the wall to the block's left edge, which moves with x.
        const TShape& coil = Only(scene, TScenePart::Coil, TShapeKind::Polyline);
        const TShape& block = Only(scene, TScenePart::Block, TShapeKind::Rectangle);
        EXPECT_DOUBLE_EQ(coil.Points.front().X, WallRight);
        EXPECT_DOUBLE_EQ(coil.Points.back().X, block.Points[0].X);
        EXPECT_NEAR(block.Points[0].X, WallRight + ShortestSpring + (c.X + 5) * scale.PixelsPerUnit, 1e-9);
        EXPECT_NEAR(block.Points[1].X - block.Points[0].X, BlockWidth, 1e-9);
        if (c.X > -5) {
            EXPECT_GT(coil.Points.back().X, WallRight + ShortestSpring);
        }

        // Light while the belt carries it, dark while it slips.
        EXPECT_EQ(*block.Fill, c.Light ? BlockSticking : BlockSlipping);

        // Both arrows from the block's centre, to one scale: 15 N is the longest arrow.
        const TShape& spring = Only(scene, TScenePart::SpringArrow, TShapeKind::Arrow);
        const TShape& friction = Only(scene, TScenePart::FrictionArrow, TShapeKind::Arrow);
        const double centre = block.Points[0].X + BlockWidth / 2;
        EXPECT_DOUBLE_EQ(spring.Points[0].X, centre);
        EXPECT_DOUBLE_EQ(friction.Points[0].X, centre);
        EXPECT_NEAR(Length(spring), -p.SpringConstant * c.X * LongestArrow / 15, 1e-9);
        EXPECT_NEAR(Length(friction), -FrictionValue(p, c.V - p.TransportVelocity) * LongestArrow / 15, 1e-9);
    }
    // The spring at the track's greatest x is the longest arrow, pointing back to the wall.
    EXPECT_NEAR(Length(Only(MechanismScene(p, {0, 15, 3}, scale), TScenePart::SpringArrow, TShapeKind::Arrow)),
                -LongestArrow, 1e-9);
}

TEST(MechanismScene, KeepsTheWholeTrackInThePicture)
{
    const TModelParams p = Start();
    const TSceneScale scale = SceneScaleOf(Track(p));
    EXPECT_NEAR(BlockLeftOf(scale, -5), WallRight + ShortestSpring, 1e-9);
    EXPECT_NEAR(BlockLeftOf(scale, 15) + BlockWidth, BlockRightmost, 1e-9);

    // A track at one position (rest at x*) stands in the middle; nothing is
    // infinite or NaN with no force at all.
    TModelParams still = p;
    still.CoefA = still.CoefB = still.CoefC = 0;
    still.TransportVelocity = 0;
    TMechanismTrack rest;
    rest.Params = still;
    rest.T = {0, 1};
    rest.X = {0, 0};
    rest.V = {0, 0};
    const TSceneScale flat = SceneScaleOf(rest);
    EXPECT_NEAR(BlockLeftOf(flat, 0), (WallRight + ShortestSpring + BlockRightmost - BlockWidth) / 2, 1e-9);
    EXPECT_EQ(flat.PixelsPerForce, 0);
    for (const TShape& shape : MechanismScene(still, {0, 0, 0}, flat))
        for (const TScenePoint& point : shape.Points) EXPECT_TRUE(std::isfinite(point.X) && std::isfinite(point.Y));
}

TEST(MechanismScene, BeltMarksTravelAtTheBeltSpeed)
{
    const TModelParams p = Start();
    const TSceneScale scale = SceneScaleOf(Track(p));
    const auto firstMark = [&](double t) {
        for (const TShape& shape : MechanismScene(p, {t, 0, 0}, scale))
            if (shape.Part == TScenePart::BeltMark) return shape.Points[0].X;
        return -1.0;
    };
    // In a time that moves the belt less than a mark's spacing, the marks move by v0 t.
    const double dt = 0.5 * BeltMarkSpacing / (p.TransportVelocity * scale.PixelsPerUnit);
    double moved = firstMark(dt) - firstMark(0);
    if (moved < 0) moved += BeltMarkSpacing;
    EXPECT_NEAR(moved, 0.5 * BeltMarkSpacing, 1e-9);
}

TEST(MechanismScene, MarksTheRestStateAndShowsTheNumbers)
{
    const TModelParams p = Start();
    const TSceneScale scale = SceneScaleOf(Track(p));
    const TScene scene = MechanismScene(p, {12.345, 1.5, 2.25}, scale);
    const double restX = *RestPositionOf(p);
    const TShape& mark = Only(scene, TScenePart::RestMark, TShapeKind::Polyline);
    EXPECT_NEAR(mark.Points[1].X, BlockLeftOf(scale, restX) + BlockWidth / 2, 1e-9);
    EXPECT_GT(mark.Points[1].Y, BeltBottom);
    std::vector<std::string> texts;
    for (const TShape& shape : scene)
        if (shape.Part == TScenePart::Readout) texts.push_back(shape.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"t = 12.35 s", "x = 1.500 m", "v = 2.250 m/s", "v − v₀ = -7.750 m/s",
                                               std::string(SlippingText), "pás: v₀ = 10.00 m/s"}));
}

}  // namespace
