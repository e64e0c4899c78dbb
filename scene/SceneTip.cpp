/*
 * Passes each tip to one shared presenter, created on first use; setting an empty one sends tips
 * to the log again.
 */
#include "scene/SceneTip.h"

#include "engine/core/Log.h"

namespace SceneTip {
namespace {
Presenter& Current() {
    static Presenter presenter;
    return presenter;
}
} // namespace

void SetPresenter(Presenter presenter) {
    Current() = std::move(presenter);
}

void ShowTip(const std::string& text) {
    if (Current())
        Current()(text);
    else
        engine::Log::Info("MsgTip: " + text);
}

} // namespace SceneTip
