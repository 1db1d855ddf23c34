// Holding and releasing cards during a hand.
#pragma once

// Selection: one pass over the five cards. A press with the pointer on a
// card holds it, or releases it when held, at most once per debounce time
// per card; the hold sign and the table are drawn again at once. Returns 0.
double Selection();
