#pragma once

// Registers the play scene "MainGame" with the scene loader.
void RegisterMainGameScene();
