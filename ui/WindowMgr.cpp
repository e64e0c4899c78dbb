/*
 * Loads windows on demand and tracks which are open. Opening and closing both go through
 * GetWindow, which answers from allList or builds the window from its template. openList holds
 * names in the order of opening, and the group and back handling work from it. Masks come from a
 * separate pool that is reused before it grows.
 */
#include "ui/WindowMgr.h"

#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"

#include <algorithm>

using engine::Log;
using engine::Node;

BaseWindow* WindowMgr::Find(std::string_view name) const {
    auto it = allList.find(name);
    return it == allList.end() ? nullptr : it->second;
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    if (auto it = allList.find(name); it != allList.end())
        return it->second;
    // A null result is stored too, so a failed name is not loaded again until Clear empties the
    // map.
    BaseWindow* window = InstantiateWin(name);
    allList.emplace(std::string(name), window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    // The root must exist before WinSetParent below, which does nothing without it.
    if (!UIRootTwoD::Instance)
        UIRootTwoD::Create();
    const std::string name(winName);
    // For the name "Bag" this gives "ui/Win_Bag".
    const std::string path = std::string(UI_FOLDER) + std::string(WINDOW_PREFIX) + name;
    if (!engine::TemplateStore::Shared().Load(path)) {
        Log::Error("无法获得窗口" + name + "资源！");
        return nullptr;
    }
    Node* node = engine::TemplateStore::Shared().Instantiate(path);
    if (!node) {
        Log::Error("无法获得窗口" + name + "资源！");
        return nullptr;
    }
    node->SetName(std::string(WINDOW_PREFIX) + name);
    node->SetActive(false);
    BaseWindow* window = node->GetComponent<BaseWindow>();
    // The component must report the requested name, since allList is keyed by it; otherwise the
    // new node is destroyed.
    if (!window || window->WindowName() != name) {
        Log::Error("预制上没有挂对应的脚本:" + name);
        node->Destroy();
        return nullptr;
    }
    WinSetParent(window);
    window->AddClose();
    window->InitCtrl();
    window->canvasGroup = node->GetComponent<engine::CanvasGroup>();
    engine::FrameRenderer::AfterLoad(); // its sprites are packed: upload them now, not at its first frame
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (!window || !UIRootTwoD::Instance)
        return;
    UIRootTwoD::Instance->SortWindow(window->GetNode(), window->windowInfo().windowType);
}

BaseWindow* WindowMgr::OpenWindow(std::string_view name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        Log::Error("open window fail window is null " + std::string(name));
        return nullptr;
    }
    // Opening an open window returns it as it is, which keeps its name from entering openList
    // twice.
    if (window->hasOpen)
        return window;
    // Group 0 means no group. The others are closed before this name joins openList, so the window
    // does not close itself.
    const int group = window->windowInfo().group;
    if (group != 0)
        CloseGroupWindow(group);
    openList.emplace_back(name);
    Node* node = window->GetNode();
    // Child indices start at 0, so with three children this asks for index 3, behind the last one.
    if (Node* parent = node->Parent())
        node->SetSiblingIndex(parent->ChildCount());
    window->DoOpen();
    return window;
}

void WindowMgr::CloseWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        Log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    if (!window->hasOpen)
        return;
    std::erase(openList, winName);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Names are copied first because CloseWindow erases from openList, which would invalidate a
    // loop running over it.
    std::vector<std::string> names;
    for (const std::string& name : openList)
        if (BaseWindow* window = Find(name); window && window->windowInfo().group == group)
            names.push_back(name);
    for (const std::string& name : names)
        CloseWindow(name);
}

MaskItemView* WindowMgr::GetMaskView(Node* winTR) {
    MaskItemView* free = nullptr;
    // A view is reusable only when its state is None and it still has its item.
    for (const auto& view : maskItemViewList)
        if (view->State == UIMaskState::None && view->ItemGO) {
            free = view.get();
            break;
        }
    if (!free) {
        Node* node = engine::TemplateStore::Shared().Instantiate(std::string(UI_FOLDER) + "WindowMask");
        if (!node)
            return nullptr;
        // The list holds unique_ptrs, so view pointers handed out earlier stay valid when it
        // grows.
        maskItemViewList.push_back(std::make_unique<MaskItemView>(node));
        free = maskItemViewList.back().get();
    }
    free->SetData(winTR);
    return free;
}

// Drops the bookkeeping only: no node is destroyed here and the mask pool stays.
void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
}

void WindowMgr::Forget(const BaseWindow* window) {
    for (auto it = allList.begin(); it != allList.end();) {
        if (it->second == window) {
            // Must precede the map erase, which frees the key read here.
            std::erase(openList, it->first);
            it = allList.erase(it);
        } else {
            ++it;
        }
    }
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(openList.begin(), openList.end(), name) != openList.end();
}

Node* WindowMgr::FindOpenWindowRoot(std::string_view typeName) const {
    if (!IsOpen(typeName))
        return nullptr;
    BaseWindow* window = Find(typeName);
    return window ? window->GetNode() : nullptr;
}

void WindowMgr::CloseTopWindow() {
    // Walks from the latest opened backwards, passing over windows with closeOnBack off. It
    // returns right after OnBack, so the iterator is not used again if that call changes openList.
    for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
        BaseWindow* window = Find(*it);
        if (window && window->windowInfo().closeOnBack) {
            window->OnBack();
            return;
        }
    }
}
