// The mechanism panel's module (scene.js + scene.wasm), loaded when the
// panel first opens: it holds the track the panel plays (the main run, its
// states copied from the core's module, or a settled motion handed over by
// the analysis panel), its scale, and the playhead, and gives the page per
// frame the picture of the state shown as a compact list of shapes, which
// the canvas painter walks without deriving anything (scene/).
//
// The shapes of one state, as SceneShapes writes them (doubles):
//   shape count, byte length of the texts in the output area, then per shape
//   kind, part, stroke (0xRRGGBB), fill (0xRRGGBB, -1 for none), width,
//   align, font pixels, point count, and x, y of each point.
// The texts of the text shapes, in their order, one a line, in the output area.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "frontend/chart_files.h"
#include "model/chart_table.h"
#include "model/oscillator.h"
#include "runs/shortest_number.h"
#include "scene/mechanism_scene.h"
#include "scene/mechanism_texts.h"
#include "scene/palette_index.h"
#include "scene/playback.h"
#include "scene/scene_table.h"
#include "web/bindings/binding_io.h"
#include "web/bindings/json_text.h"

namespace {

TMechanismTrack Track;
TSceneScale Scale;
TPlayhead Head;
std::vector<double> Numbers;
std::vector<std::int32_t> Frames;
std::vector<std::uint32_t> Pixels;
std::vector<std::uint8_t> Indices;

// The parameters in the order of TModelParams' members.
TModelParams ReadParams(TInputReader& reader)
{
    TModelParams p;
    p.StepCount = std::int32_t(reader.Number());
    p.StepSize = reader.Number();
    p.TransportVelocity = reader.Number();
    p.Mass = reader.Number();
    p.SpringConstant = reader.Number();
    p.CoefA = reader.Number();
    p.CoefB = reader.Number();
    p.CoefC = reader.Number();
    p.SpringRatio = reader.Number();
    return p;
}

std::vector<double> ReadColumn(TInputReader& reader, std::size_t count)
{
    std::vector<double> column(count);
    for (double& value : column) value = reader.Number();
    return column;
}

void Play(TMechanismTrack track)
{
    Track = std::move(track);
    Scale = SceneScaleOf(Track);
    Head = {};
}

void AppendJsonDouble(std::string& json, std::string_view name, double value)
{
    ((json += '"') += name) += "\":" + ShortestNumber(value) + ',';
}

std::string TablesJson()
{
    std::string json = "{";
    AppendJsonNumber(json, "width", SceneWidth);
    AppendJsonNumber(json, "height", SceneHeight);
    AppendJsonText(json, "background", ColourText(SceneBackground));
    AppendJsonText(json, "ringColour", ColourText(ChartRingColour));
    json += "\"palette\":[";
    for (const std::uint32_t colour : SceneColours) {
        AppendJsonString(json, ColourText(colour));
        json += ',';
    }
    CloseJson(json, ']');
    json += ",\"speeds\":[";
    for (const double speed : PlaybackSpeeds) {
        json += '{';
        AppendJsonDouble(json, "value", speed);
        AppendJsonText(json, "text", PlaybackSpeedText(speed));
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    json += ',';
    AppendJsonDouble(json, "defaultSpeed", DefaultPlaybackSpeed());
    AppendJsonNumber(json, "framesPerSecond", AnimationFramesPerSecond);
    // The arrows' heads as the window's painter draws them, in the picture's pixels.
    AppendJsonDouble(json, "arrowHeadLength", ArrowHeadLength);
    AppendJsonDouble(json, "arrowHeadHalfWidth", ArrowHeadHalfWidth);
    // The numbers of the shapes' kinds, parts and alignments in SceneShapes.
    json += "\"kinds\":{";
    for (const auto& [kind, name] : {std::pair{TShapeKind::Line, "Line"}, {TShapeKind::Polyline, "Polyline"},
                                      {TShapeKind::Rectangle, "Rectangle"}, {TShapeKind::Arrow, "Arrow"},
                                      {TShapeKind::Text, "Text"}})
        AppendJsonNumber(json, name, int(kind));
    CloseJson(json, '}');
    json += ",\"parts\":{";
    for (const auto& [part, name] :
         {std::pair{TScenePart::Wall, "Wall"}, {TScenePart::Coil, "Coil"}, {TScenePart::Block, "Block"},
          {TScenePart::Belt, "Belt"}, {TScenePart::BeltMark, "BeltMark"}, {TScenePart::RestMark, "RestMark"},
          {TScenePart::SpringArrow, "SpringArrow"}, {TScenePart::FrictionArrow, "FrictionArrow"},
          {TScenePart::ArrowLabel, "ArrowLabel"}, {TScenePart::Readout, "Readout"}})
        AppendJsonNumber(json, name, int(part));
    CloseJson(json, '}');
    json += ",\"aligns\":{";
    for (const auto& [align, name] :
         {std::pair{TTextAlign::Left, "Left"}, {TTextAlign::Centre, "Centre"}, {TTextAlign::Right, "Right"}})
        AppendJsonNumber(json, name, int(align));
    CloseJson(json, '}');
    json += ',';
    AppendJsonText(json, "title", MechanismTitle);
    AppendJsonText(json, "play", PlayText);
    AppendJsonText(json, "pause", PauseText);
    AppendJsonText(json, "speedLabel", SpeedLabel);
    AppendJsonText(json, "speedHint", SpeedHint);
    AppendJsonText(json, "loop", LoopText);
    AppendJsonText(json, "stepSlider", StepSliderName);
    AppendJsonText(json, "save", SaveAnimationText);
    AppendJsonText(json, "saveCaption", SaveAnimationCaption);
    AppendJsonText(json, "copy", CopyFrameText);
    AppendJsonText(json, "mainRunSource", MainRunSource);
    AppendJsonText(json, "noRun", NoRunText);
    json += "\"formats\":[";
    for (const TFileFormatChoice& format : AnimationFormats()) {
        json += '{';
        AppendJsonText(json, "filter", format.Filter);
        AppendJsonText(json, "extension", format.Extension);
        CloseJson(json, '}');
        json += ',';
    }
    CloseJson(json, ']');
    CloseJson(json, '}');
    return json;
}

}  // namespace

extern "C" {

// What the panel is built from: the picture's size and colours, the speeds,
// the texts and the animation's file format.
EMSCRIPTEN_KEEPALIVE const char* SceneTables()
{
    static std::string json;
    json = TablesJson();
    return json.c_str();
}

// The main run: input area = the core's LastRunStates (the trajectory's
// column length L, the run's parameters, L times t, x and v); the states
// 0 ... `lastIndex` (the charts' point count) are played. Returns how many.
EMSCRIPTEN_KEEPALIVE std::int32_t PlayMainRun(std::int32_t lastIndex)
{
    TInputReader reader;
    const std::size_t length = std::size_t(reader.Number());
    const TModelParams params = ReadParams(reader);
    static TTrajectory trajectory;  // 40 KB: not on the stack
    if (length == trajectory.Time.size()) {
        for (TTable* column : {&trajectory.Time, &trajectory.Position, &trajectory.Velocity})
            for (double& value : *column) value = reader.Number();
    } else {
        lastIndex = 0;  // a core of another build: nothing to play rather than wrong states
    }
    Play(TrackOfRun(params, trajectory, lastIndex));
    return std::int32_t(Track.Count());
}

// A settled motion: input area = its parameters as for PlayMainRun (the
// spring ratio left out: it is set here as the sweep sets it), then `count`
// times t, x and v; `periodic` 1 where its states are whole periods. Returns
// how many states it plays.
EMSCRIPTEN_KEEPALIVE std::int32_t PlaySettledMotion(std::int32_t count, std::int32_t periodic)
{
    TInputReader reader;
    TSettledMotion motion;
    TModelParams& p = motion.Params;
    p = ReadParams(reader);
    p.SpringRatio = SpringRatioOf(p.SpringConstant, p.Mass);
    const std::size_t n = std::size_t(std::max(count, 0));
    motion.T = ReadColumn(reader, n);
    motion.X = ReadColumn(reader, n);
    motion.V = ReadColumn(reader, n);
    motion.Periodic = periodic != 0;
    Play(TrackOfSettledMotion(motion));
    return std::int32_t(Track.Count());
}

// "Ustálený pohyb pri v₀ = 10 m/s" in the output area; returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t SettledSourceText(double speed)
{
    Output = SettledMotionSource(speed);
    return std::int32_t(Output.size());
}

// Real time passes: the playhead moves on at `speed` (model seconds per real
// second), looping or not. Returns the index of the state shown.
EMSCRIPTEN_KEEPALIVE std::int32_t AdvanceBy(double realSeconds, double speed, std::int32_t loop)
{
    if (Head.Playing) Advance(Head, Track, realSeconds, speed, loop != 0);
    return std::int32_t(ShownIndex(Head, Track));
}

// Playing (1) or paused (0), as the playhead is now.
EMSCRIPTEN_KEEPALIVE std::int32_t IsPlaying() { return Head.Playing ? 1 : 0; }

// Plays or pauses (PlayOrPause); returns IsPlaying.
EMSCRIPTEN_KEEPALIVE std::int32_t SetPlaying(std::int32_t playing, std::int32_t loop)
{
    PlayOrPause(Head, Track, playing != 0, loop != 0);
    return IsPlaying();
}

// The slider: shows state `index` (MoveToState); returns the index shown.
EMSCRIPTEN_KEEPALIVE std::int32_t ShowStep(std::int32_t index)
{
    MoveToState(Head, Track, std::size_t(std::max(index, 0)));
    return std::int32_t(ShownIndex(Head, Track));
}

// The arrows: `steps` on while paused (StepWhilePaused); returns the index shown.
EMSCRIPTEN_KEEPALIVE std::int32_t StepBy(std::int32_t steps)
{
    StepWhilePaused(Head, Track, steps);
    return std::int32_t(ShownIndex(Head, Track));
}

// The picture of state `index` of the track, as this file's head describes it.
EMSCRIPTEN_KEEPALIVE const double* SceneShapes(std::int32_t index)
{
    Numbers.assign(2, 0);
    Output.clear();
    if (Track.Empty() || index < 0 || std::size_t(index) >= Track.Count()) return Numbers.data();
    const TScene scene = MechanismScene(Track.Params, StateAt(Track, std::size_t(index)), Scale);
    for (const TShape& shape : scene) {
        Numbers.insert(Numbers.end(), {double(shape.Kind), double(shape.Part), double(shape.Stroke),
                                       shape.Fill ? double(*shape.Fill) : -1.0, shape.Width, double(shape.Align),
                                       double(shape.FontPixels), double(shape.Points.size())});
        for (const TScenePoint& point : shape.Points) Numbers.insert(Numbers.end(), {point.X, point.Y});
        if (shape.Kind == TShapeKind::Text) (Output += shape.Text) += '\n';
    }
    Numbers[0] = double(scene.size());
    Numbers[1] = double(Output.size());
    return Numbers.data();
}

// Where the four charts ring state `index` of a main run: x and y of each
// chart in slot order, in the chart's values; none (returns null) for
// another track.
EMSCRIPTEN_KEEPALIVE const double* RingPoints(std::int32_t index)
{
    if (!Track.MainRun || index < 0 || std::size_t(index) >= Track.Count()) return nullptr;
    Numbers.clear();
    for (const TChartRow& row : ChartTable)
        Numbers.insert(Numbers.end(), {TrackColumn(Track, row.X, std::size_t(index)),
                                       TrackColumn(Track, row.Y, std::size_t(index))});
    return Numbers.data();
}

// The animation's frames at `speed`, as the states they show (AnimationFrames):
// returns how many; FrameStates lists them.
EMSCRIPTEN_KEEPALIVE std::int32_t AnimationFrameCount(double speed)
{
    Frames.clear();
    for (const std::size_t index : AnimationFrames(Track, speed)) Frames.push_back(std::int32_t(index));
    return std::int32_t(Frames.size());
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* FrameStates() { return Frames.data(); }

// Room for a frame's `count` pixels as a canvas gives them (ImageData's
// bytes R, G, B, A: little-endian words 0xAABBGGRR), which IndexFrame reads.
EMSCRIPTEN_KEEPALIVE std::uint32_t* FramePixels(std::int32_t count)
{
    Pixels.resize(std::size_t(std::max(count, 0)));
    Indices.resize(Pixels.size());
    return Pixels.data();
}

// The palette index of each pixel of FramePixels among the picture's colours
// (SceneColours, the GIF's palette in its order), the nearest for a smoothed
// edge: one byte a pixel. Cheaper in the page than gifenc's applyPalette.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* IndexFrame()
{
    static const std::array<std::uint32_t, SceneColours.size()> canvasOrder = [] {
        std::array<std::uint32_t, SceneColours.size()> swapped{};
        for (std::size_t i = 0; i < swapped.size(); ++i) {
            const std::uint32_t c = SceneColours[i];
            swapped[i] = ((c & 0xFFu) << 16) | (c & 0xFF00u) | (c >> 16);  // blue and red change places, as in the pixels
        }
        return swapped;
    }();
    IndexPixels(Pixels, canvasOrder, Indices.data());
    return Indices.data();
}

// The name proposed for the animation (input area: the stamp) in the output
// area; returns its length.
EMSCRIPTEN_KEEPALIVE std::int32_t ProposedAnimationName()
{
    TInputReader reader;
    Output = ProposedFileName(AnimationFileStem, reader.Text(), AnimationFormats().front().Extension);
    return std::int32_t(Output.size());
}

// The file a chosen name saves (input area: the name, then the selected
// filter): the name, the format's extension added where the rule says so,
// in the output area; returns the index of its format.
EMSCRIPTEN_KEEPALIVE std::int32_t ChosenAnimationName()
{
    TInputReader reader;
    const std::string_view name = reader.Text(), filter = reader.Text();
    const std::span<const TFileFormatChoice> formats = AnimationFormats();
    const TChosenFile file = WithFormat(name, filter, formats);
    Output = file.Path;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i].Format == file.Format) return std::int32_t(i);
    return 0;
}

// Of the animation's formats, the index of the one the extension of the
// name in the input area names, or -1.
EMSCRIPTEN_KEEPALIVE std::int32_t NamedAnimationFormat()
{
    TInputReader reader;
    const TFileFormatChoice* named = FormatNamedBy(reader.Text(), AnimationFormats());
    return named ? std::int32_t(named - AnimationFormats().data()) : -1;
}

}  // extern "C"
