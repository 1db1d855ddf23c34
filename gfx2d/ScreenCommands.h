// Stand-in until the real service lands.
// The 2D commands that engine start-up uses.
#pragma once

void ClearScreenAndBackground();
void GetScreenSize(double& width, double& height);
