#pragma once

// Adds the game's summary to the state report (--report): mode, stage, score, the jellies in
// play with level and world position, the queue and the active panels; and the interface controls
// that can be pressed, with their screen rectangles.
void RegisterGameReport();
