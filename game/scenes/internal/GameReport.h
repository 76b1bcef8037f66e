#pragma once

// Adds the game's summary to the state report (--report): mode, stage, score, the jellies in
// play with level and position, the queue and the active panels.
void RegisterGameReport();
