// The pointer moved by the direction buttons (button control).
#pragma once

// One step per held direction: x within 0 to 320, y within 0 to 240 (one
// past the last pixel on the high side); diagonals move both ways.
void MovePointerByButtons(bool right, bool left, bool down, bool up);
