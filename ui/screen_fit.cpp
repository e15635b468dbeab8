/*
 * Shrinks a window to its screen's free area, frame included, then moves it only as far as needed
 * to bring the frame inside. A window with no screen is left as it is.
 */
#include "ui/screen_fit.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>

void FitToScreen(QWidget& window)
{
    const QScreen* const screen = window.screen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize fitted = window.size().boundedTo(free.size() - frameExtra);
    if (fitted != window.size()) window.resize(fitted);
    const QSize outer = fitted + frameExtra;
    const QPoint wanted = window.pos();  // of the outer frame
    // The frame's right edge may reach free.right(). For a free area 0 to 1365 and a frame 400
    // wide, x is at most 966. When the frame is wider than the area, the left edge wins.
    const int x = std::clamp(wanted.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width()));
    const int y = std::clamp(wanted.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != wanted) window.move(x, y);
}
