#pragma once
// Scene switching. The game is one scene and its boot never calls this; it is kept for tools.

#include "core/GameState.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);

    // How a named scene is built; progress from 0 to 1 per call. Empty: loads at once.
    std::function<float(const std::string&)> sceneLoader;
};
