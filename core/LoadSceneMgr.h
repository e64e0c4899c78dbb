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
    void LoadScene(const std::string& sceneName, GameState nextState, bool sync);
    void LoadSceneSync(const std::string& sceneName, GameState nextState);
    engine::Routine LoadSceneAsync(std::string sceneName, GameState nextState);

    // How a named scene is built; progress from 0 to 1 per call. Empty: loads at once.
    std::function<float(const std::string&)> sceneLoader;
};
