#include "ui/WindowMgr.h"

#include "engine/core/Log.h"

#include <algorithm>

void WindowMgr::OpenWindow(std::string_view name, int group) {
    if (IsOpen(name))
        return;
    m_openNames.emplace_back(name);
    m_openGroups.push_back(group);
    engine::Log::Info("WindowMgr.OpenWindow " + std::string(name));
}

void WindowMgr::CloseWindow(std::string_view name) {
    for (size_t i = 0; i < m_openNames.size(); ++i)
        if (m_openNames[i] == name) {
            m_openNames.erase(m_openNames.begin() + static_cast<std::ptrdiff_t>(i));
            m_openGroups.erase(m_openGroups.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void WindowMgr::CloseGroupWindow(int group) {
    for (size_t i = m_openNames.size(); i-- > 0;)
        if (m_openGroups[i] == group) {
            m_openNames.erase(m_openNames.begin() + static_cast<std::ptrdiff_t>(i));
            m_openGroups.erase(m_openGroups.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(m_openNames.begin(), m_openNames.end(), name) != m_openNames.end();
}
