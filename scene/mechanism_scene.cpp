#include "scene/mechanism_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "runs/float_to_chars.h"
#include "scene/scene_table.h"
#include "sweep/sweep_regime.h"

namespace {

TShape LineShape(TScenePart part, TScenePoint from, TScenePoint to, std::uint32_t colour, double width = 1)
{
    TShape shape;
    shape.Kind = TShapeKind::Line;
    shape.Part = part;
    shape.Points = {from, to};
    shape.Stroke = colour;
    shape.Width = width;
    return shape;
}

TShape RectangleShape(TScenePart part, TScenePoint topLeft, TScenePoint bottomRight, std::uint32_t fill)
{
    TShape shape;
    shape.Kind = TShapeKind::Rectangle;
    shape.Part = part;
    shape.Points = {topLeft, bottomRight};
    shape.Stroke = SceneInk;
    shape.Fill = fill;
    return shape;
}

TShape TextShape(TScenePart part, TScenePoint at, std::string text, TTextAlign align = TTextAlign::Left,
                 std::uint32_t colour = SceneInk)
{
    TShape shape;
    shape.Kind = TShapeKind::Text;
    shape.Part = part;
    shape.Points = {at};
    shape.Stroke = colour;
    shape.Text = std::move(text);
    shape.Align = align;
    return shape;
}

// A number with `decimals` places after the point; the read-outs keep their
// width while they change.
std::string Fixed(double value, int decimals)
{
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    if (value == 0) value = 0;  // no "-0.000"
    char buffer[64];
#if OSCILATOR_FLOAT_TO_CHARS
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (end.ec != std::errc()) return "…";
    std::string text(buffer, end.ptr);
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (length < 0 || length >= int(sizeof buffer)) return "…";
    std::string text(buffer, std::size_t(length));
    // The locale's radix character, whichever it is, becomes the picture's '.'.
    for (char& c : text)
        if (c != '-' && (c < '0' || c > '9')) c = '.';
#endif
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

void AddWall(TScene& scene)
{
    scene.push_back(RectangleShape(TScenePart::Wall, {WallLeft, WallTop}, {WallRight, WallBottom}, WallFill));
}

// The coil: straight leads at both ends and zig-zag turns between, from the
// wall to the block's left edge.
void AddCoil(TScene& scene, double blockLeft)
{
    TShape coil;
    coil.Kind = TShapeKind::Polyline;
    coil.Part = TScenePart::Coil;
    coil.Stroke = CoilColour;
    coil.Width = 2;
    const double start = WallRight + CoilLead;
    const double end = blockLeft - CoilLead;
    const int corners = 2 * CoilTurns;
    coil.Points.push_back({WallRight, SpringY});
    coil.Points.push_back({start, SpringY});
    for (int i = 1; i < corners; ++i) {
        const double side = (i % 2 == 1) ? -CoilAmplitude : CoilAmplitude;
        coil.Points.push_back({start + (end - start) * i / corners, SpringY + side});
    }
    coil.Points.push_back({end, SpringY});
    coil.Points.push_back({blockLeft, SpringY});
    scene.push_back(std::move(coil));
}

// The marks move with the belt: v0 t model units travelled, in the picture's scale.
void AddBelt(TScene& scene, double travel)
{
    scene.push_back(RectangleShape(TScenePart::Belt, {BeltLeft, BeltTop}, {BeltRight, BeltBottom}, BeltFill));
    double offset = std::fmod(travel, BeltMarkSpacing);
    if (!std::isfinite(offset)) offset = 0;
    if (offset < 0) offset += BeltMarkSpacing;
    for (double x = BeltLeft + offset; x < BeltRight; x += BeltMarkSpacing)
        scene.push_back(LineShape(TScenePart::BeltMark, {x, BeltTop + 3}, {x, BeltBottom - 3}, BeltInk, 2));
}

void AddRestMark(TScene& scene, double centre)
{
    TShape mark;
    mark.Kind = TShapeKind::Polyline;
    mark.Part = TScenePart::RestMark;
    mark.Stroke = RestMarkColour;
    mark.Width = 2;
    mark.Points = {{centre - RestMarkHalfWidth, RestMarkBottom},
                   {centre, RestMarkTop},
                   {centre + RestMarkHalfWidth, RestMarkBottom},
                   {centre - RestMarkHalfWidth, RestMarkBottom}};
    scene.push_back(std::move(mark));
    scene.push_back(TextShape(TScenePart::RestMark, {centre, BottomTextY}, std::string(RestMarkLabel),
                              TTextAlign::Centre, RestMarkColour));
}

void AddArrow(TScene& scene, TScenePart part, double from, double length, double y, std::uint32_t colour,
              std::string_view label)
{
    TShape arrow = LineShape(part, {from, y}, {from + length, y}, colour, 3);
    arrow.Kind = TShapeKind::Arrow;
    scene.push_back(std::move(arrow));
    scene.push_back(TextShape(TScenePart::ArrowLabel, {from + length / 2, y - 6}, std::string(label),
                              TTextAlign::Centre, colour));
}

void AddReadouts(TScene& scene, const TModelParams& params, const TSceneState& state, bool sticks)
{
    const double w = state.V - params.TransportVelocity;
    const std::string lines[] = {
        "t = " + Fixed(state.T, 2) + " s",
        "x = " + Fixed(state.X, 3) + " m",
        "v = " + Fixed(state.V, 3) + " m/s",
        "v − v₀ = " + Fixed(w, 3) + " m/s",
    };
    double y = ReadoutTop;
    for (const std::string& line : lines) {
        scene.push_back(TextShape(TScenePart::Readout, {ReadoutLeft, y}, line));
        y += ReadoutLineHeight;
    }
    scene.push_back(TextShape(TScenePart::Readout, {SceneWidth - ReadoutLeft, ReadoutTop},
                              std::string(sticks ? StickingText : SlippingText), TTextAlign::Right));
    scene.push_back(TextShape(TScenePart::Readout, {BeltRight, BottomTextY},
                              "pás: v₀ = " + Fixed(params.TransportVelocity, 2) + " m/s", TTextAlign::Right));
}

}  // namespace

TSceneScale SceneScaleOf(const TMechanismTrack& track)
{
    TSceneScale scale;
    double lo = INFINITY, hi = -INFINITY, force = 0;
    for (std::size_t i = 0; i < track.Count(); ++i) {
        const double x = track.X[i];
        if (!std::isfinite(x)) continue;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        const double spring = std::fabs(SpringForce(track.Params, x));
        const double friction = std::fabs(FrictionForce(track.Params, track.V[i]));
        if (std::isfinite(spring)) force = std::max(force, spring);
        if (std::isfinite(friction)) force = std::max(force, friction);
    }
    if (const std::optional<double> rest = RestPositionOf(track.Params); rest && std::isfinite(*rest)) {
        lo = std::min(lo, *rest);
        hi = std::max(hi, *rest);
    }
    const double span = BlockRightmost - BlockWidth - (WallRight + ShortestSpring);
    if (!(lo <= hi)) lo = hi = 0;  // no finite state
    double range = hi - lo;
    if (!(range > 1e-12 * std::max(1.0, std::fabs(lo))) || !std::isfinite(range)) {
        // One position: it stands in the middle of the block's travel.
        const double unit = std::max(1.0, std::fabs(lo));
        lo -= unit / 2;
        range = unit;
    }
    scale.XMin = lo;
    scale.PixelsPerUnit = span / range;
    scale.PixelsPerForce = force > 0 && std::isfinite(force) ? LongestArrow / force : 0;
    return scale;
}

double BlockLeftOf(const TSceneScale& scale, double x)
{
    return WallRight + ShortestSpring + (x - scale.XMin) * scale.PixelsPerUnit;
}

TScene MechanismScene(const TModelParams& params, const TSceneState& state, const TSceneScale& scale)
{
    TScene scene;
    scene.reserve(48);
    const double blockLeft = BlockLeftOf(scale, state.X);
    const double centre = blockLeft + BlockWidth / 2;
    const bool sticks = Sticks(params.TransportVelocity, state.V);

    AddWall(scene);
    AddBelt(scene, params.TransportVelocity * state.T * scale.PixelsPerUnit);
    if (const std::optional<double> rest = RestPositionOf(params))
        AddRestMark(scene, BlockLeftOf(scale, *rest) + BlockWidth / 2);
    AddCoil(scene, blockLeft);
    scene.push_back(RectangleShape(TScenePart::Block, {blockLeft, BlockTop}, {blockLeft + BlockWidth, BlockBottom},
                                   sticks ? BlockSticking : BlockSlipping));
    AddArrow(scene, TScenePart::FrictionArrow, centre, FrictionForce(params, state.V) * scale.PixelsPerForce,
             FrictionArrowY, FrictionArrowColour, FrictionArrowLabel);
    AddArrow(scene, TScenePart::SpringArrow, centre, SpringForce(params, state.X) * scale.PixelsPerForce,
             SpringArrowY, SpringArrowColour, SpringArrowLabel);
    AddReadouts(scene, params, state, sticks);
    return scene;
}
