#pragma once
// Makes every component a template may name known to the template registry: the engine's own and
// the game's. Called once at boot, before the first template is instantiated.

void RegisterGameComponents();
