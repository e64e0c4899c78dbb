#pragma once
// What the economy tests share: a fresh save folder with the shipped tables loaded, a recorder of
// bus messages, and a second process that writes a save the test then reads back as a new start.

#include "config/RefDataMgr.h"
#include "core/Send.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wallet_test {

using BusRecorder = testing_support::BusRecorder;

// A fresh save folder and the shipped tables. The save store is opened by the first manager that
// reads it, so a test can still let another process write the save first (RunInChild).
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        engine.Routines().Start(RefDataMgr::Instance().Init());
    }

    testing_support::TempDir saveDir;
    engine::Engine engine;
};

using testing_support::RunInChild;

} // namespace wallet_test
