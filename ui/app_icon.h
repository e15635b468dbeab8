#pragma once
// The program's icon at every size it is drawn from (16 to 256 px), so that
// title bars, task switchers and HiDPI screens each get a sharp image.
#include <QIcon>

QIcon AppIcon();
