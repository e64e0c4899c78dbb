#pragma once
// The factory scene in-process: a copy of the shipped assets (any file replaceable), the tables,
// the managers in boot order, the pool and the view manager, and frames that tick them as play does.

#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Engine.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/GroundView.h"
#include "scene/PlatformCar.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace scene_test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    // Replaces (or adds) a file of the assets copy before Boot ("Prefab/Modles/tree_1.json").
    void Replace(const std::string& relative, const std::string& text) { m_replacements[relative] = text; }
    // Save keys set before the boot reads them.
    void SaveInt(const std::string& key, int value) { m_ints[key] = value; }
    void Boot();
    void Frames(int count, float dt = 1.0f / 60.0f);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    FactoryViewMgr& Views() { return FactoryViewMgr::Instance(); }
    FactoryView& View();
    GroundView& Ground() { return *View().groundView; }
    PlatformCar& Platform();
    engine::Node& PlatformNode() { return *View().PlatformTR; }

    testing_support::TempDir saveDir;
    testing_support::TempDir assetsDir;
    std::unique_ptr<engine::Engine> engine;

private:
    std::map<std::string, std::string> m_replacements;
    std::map<std::string, int> m_ints;
};

} // namespace scene_test
