#pragma once
// Paints the mechanism's shapes (scene/scene_shapes.h) with QPainter, in the
// picture's own pixels; the caller scales the painter to its size.
#include <QImage>
#include <QPainter>

#include "scene/scene_shapes.h"

// `smooth`: antialiased lines and text on screen; without, a frame holds
// only the picture's own colours (the GIF's palette).
void PaintScene(QPainter& painter, const TScene& scene, bool smooth);

// The picture at SceneWidth x SceneHeight, `ratio` device pixels to one.
QImage SceneImage(const TScene& scene, bool smooth, double ratio = 1);
