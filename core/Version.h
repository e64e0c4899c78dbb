#pragma once
// The game's version, from the one in CMake's project() line: --version, the start-up log and the
// settings screen's About text all read it here.

const char* GameVersion();
