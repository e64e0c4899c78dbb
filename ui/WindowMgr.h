#pragma once
// Owns every window by name: loads each from "ui/Win_<Name>" on first request, keeps it, opens
// and closes it with its animations, masks and exclusivity groups. Windows are never destroyed.

#include "core/Singleton.h"
#include "engine/core/TypeName.h"
#include "ui/MaskItemView.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}
class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
public:
    static constexpr std::string_view UI_FOLDER = "ui/";
    static constexpr std::string_view WINDOW_PREFIX = "Win_";

    std::map<std::string, BaseWindow*, std::less<>> allList;
    std::vector<std::string> openList;
    std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;

    template <class T> T* OpenWindow() {
        OpenWindow(engine::TypeName<T>());
        return dynamic_cast<T*>(Find(engine::TypeName<T>()));
    }
    template <class T> void CloseWindow() { CloseWindow(engine::TypeName<T>()); }

    BaseWindow* OpenWindow(std::string_view name);
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);
    // Loads the window on first request; null when it cannot be loaded (and from then on).
    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);
    void WinSetParent(BaseWindow* window);
    MaskItemView* GetMaskView(engine::Node* winTR);

    void Init() {}
    void Clear();
    // A window's node is gone (its scene ended): drop every reference to it.
    void Forget(const BaseWindow* window);

    bool IsOpen(std::string_view name) const;
    const std::vector<std::string>& OpenWindowNames() const { return openList; }
    // The root node ("Win_<Name>") of an open window by its type name, or null: node paths of
    // scripts and tests start there ("MainWindow/Root/Bottom/BtnCollect").
    engine::Node* FindOpenWindowRoot(std::string_view typeName) const;
    // The back key: the top open window that takes it handles it.
    void CloseTopWindow();

private:
    BaseWindow* Find(std::string_view name) const;
};
