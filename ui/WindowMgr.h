#pragma once
// Opens and closes the game's windows by name and group. The game-state switch closes every
// group and opens its state's windows here.

#include "core/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

class WindowMgr : public Singleton<WindowMgr> {
public:
    void OpenWindow(std::string_view name, int group = 0);
    void CloseWindow(std::string_view name);
    void CloseGroupWindow(int group);
    bool IsOpen(std::string_view name) const;
    const std::vector<std::string>& OpenWindowNames() const { return m_openNames; }

private:
    std::vector<std::string> m_openNames;
    std::vector<int> m_openGroups;
};
