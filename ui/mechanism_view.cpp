/*
 * Keeps the scene it was last given and paints it scaled to fit the widget.
 */
#include "ui/mechanism_view.h"

#include <QPainter>

#include <algorithm>

#include "scene/scene_table.h"
#include "ui/scene_painter.h"

TMechanismView::TMechanismView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(SceneWidth, SceneHeight);
    // paintEvent fills the whole rect white first, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMechanismView::SetScene(TScene scene)
{
    Shown = std::move(scene);
    update();
}

void TMechanismView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The smaller ratio keeps the proportions. A widget twice the scene's width but of equal
    // height scales by 1 and is centred horizontally.
    const double scale = std::min(width() / double(SceneWidth), height() / double(SceneHeight));
    painter.translate((width() - SceneWidth * scale) / 2, (height() - SceneHeight * scale) / 2);
    painter.scale(scale, scale);
    PaintScene(painter, Shown, true);
}
