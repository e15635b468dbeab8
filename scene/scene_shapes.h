#pragma once
// The mechanism's picture as a list of simple shapes in the picture's own
// pixels (SceneWidth x SceneHeight, y down), for any painter: the window's
// QPainter, the page's canvas, the frames of a GIF.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TScenePoint {
    double X = 0, Y = 0;
};

enum class TShapeKind {
    Line,       // Points[0] to Points[1]
    Polyline,   // through every point
    Rectangle,  // Points[0] top left, Points[1] bottom right
    Arrow,      // from Points[0] (tail) to Points[1] (head); no head when they meet
    Text,       // Text at Points[0] (its baseline), aligned by Align
};

// What a shape draws; painters ignore it, tests find shapes by it.
enum class TScenePart {
    Wall,
    Coil,
    Block,
    Belt,
    BeltMark,
    RestMark,
    SpringArrow,
    FrictionArrow,
    ArrowLabel,
    Readout,
};

enum class TTextAlign { Left, Centre, Right };

struct TShape {
    TShapeKind Kind = TShapeKind::Line;
    TScenePart Part = TScenePart::Readout;
    std::vector<TScenePoint> Points;
    std::uint32_t Stroke = 0;           // 0xRRGGBB of lines, outlines and text
    std::optional<std::uint32_t> Fill;  // rectangles
    double Width = 1;                   // of lines, in the picture's pixels
    std::string Text;                   // UTF-8
    TTextAlign Align = TTextAlign::Left;
    int FontPixels = 13;
};

using TScene = std::vector<TShape>;
