#pragma once

class QWidget;

// Shows a small window over its parent's middle, where the user looks (the screen's without a
// visible parent), in front and active.
void FKBringToFront(QWidget& window);
