#pragma once
// The short messages of the factory scene's buttons ("Not much cash"). The message window installs
// itself as the presenter; until then, and in headless runs without windows, they go to the log.

#include <functional>
#include <string>

namespace SceneTip {

using Presenter = std::function<void(const std::string& text)>;
void SetPresenter(Presenter presenter);
void ShowTip(const std::string& text);

} // namespace SceneTip
