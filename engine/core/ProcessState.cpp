/*
 * Resets the engine's process-wide objects one after another, each through its own interface.
 */
#include "engine/core/ProcessState.h"

#include "engine/assets/TemplateStore.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

namespace engine {

void ResetProcessState() {
    WallClock::SetCurrent(nullptr);
    Time::Reset();
    Paths::SetSaveDir({});
    Paths::SetAssetsDir({});
    Screen::Reset();
    Input::Reset();
    EventSystem::Reset();
    SystemLanguage::Override("");
    // Assigned in place: references from Shared() stay valid, and draws restart from the default
    // seed.
    Random::Shared() = Random();
    Haptics::ResetCount();
    // Drops the store's own references; a template a caller still holds lives on.
    TemplateStore::Shared().ClearCache();
    SpriteAtlas::Clear();
    Font::Shared().Reset();
}

} // namespace engine
