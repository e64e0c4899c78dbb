#pragma once
// The save store stays open for the whole process (a singleton). A scene test starts on its own
// empty folder, and a restart inside a test reads what is on disk, as a new process would.

#include "engine/platform/Paths.h"
#include "save/LocalSave.h"

namespace scene_test {

inline void ReopenSave() {
    if (!LocalSave::HasInstance())
        return; // opens on first use, in the current save folder
    engine::PrefStore& store = LocalSave::Instance().Store();
    store.Close();
    store.Open(engine::Paths::SaveDir() / LocalSave::FILE_NAME);
}

} // namespace scene_test
