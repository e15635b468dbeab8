#pragma once
// A window no larger than its screen's free area and wholly on it.
#include <QWidget>

// Shrinks `window` to its screen's free area (its frame included) and moves
// it onto it where it reaches beyond. Call once it is shown, when its screen
// and frame are known.
void FitToScreen(QWidget& window);
