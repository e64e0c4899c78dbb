#pragma once
// What the camera rig asks of the windows, wired here because the scene does not include the
// window framework: the open-window count and the two upgrade windows a focus opens.

void InstallCameraHooks();
