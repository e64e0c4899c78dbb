/*
 * Keeps the main window's finger on whatever the tutorial points at. OnFingerChange stores the
 * point and updates at once, and Update asks for the target afresh on each call, so the finger
 * keeps up with nodes that move, appear or vanish. Without a main window nothing is done.
 */
#include "ui/MainTutorialView.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/TutorialMgr.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

MainTutorialView& MainTutorialView::Shared() {
    static MainTutorialView view;
    return view;
}

void MainTutorialView::OnFingerChange(FingerPoint point) {
    m_point = point;
    Update();
}

void MainTutorialView::ShowMainButtons() {
    if (MainWindow* main = MainWindow::instance_)
        main->ShowBtn();
}

void MainTutorialView::Update() {
    MainWindow* main = MainWindow::instance_;
    if (!main)
        return;
    // A point of None skips the query and is handled like a missing target: the finger is hidden.
    const TutorialTarget* target =
        m_point == FingerPoint::None ? nullptr : TutorialMgr::Instance().FingerTarget();
    if (!target) {
        main->ShowFinger(false);
        return;
    }
    switch (target->space) {
    case TutorialTarget::Space::Window: {
        engine::Node* root = WindowMgr::Instance().FindOpenWindowRoot(target->owner);
        // An empty path means the window's own root. A window that is not open, a path that is not
        // found or an inactive node hides the finger.
        engine::Node* node = root ? (target->path.empty() ? root : root->Find(target->path)) : nullptr;
        if (node && node->ActiveInHierarchy())
            main->SetFinger(node, true);
        else
            main->ShowFinger(false);
        return;
    }
    case TutorialTarget::Space::Screen: {
        auto* rect = main->finger ? main->finger->GetComponent<engine::RectTransform>() : nullptr;
        engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        // With no canvas to convert through, the finger stays as it was.
        if (!canvas)
            return;
        const glm::vec2 centre{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
        main->finger->SetLocalPosition({canvas->ScreenToCanvas(centre), 0.0f});
        main->ShowFinger(true);
        return;
    }
    case TutorialTarget::Space::Scene: {
        // With no resolver installed the node is null, the same as a node the resolver cannot
        // find.
        engine::Node* node =
            sceneResolver ? sceneResolver(target->owner, target->floor, target->path) : nullptr;
        if (node)
            main->SetFinger(node, false);
        else
            main->ShowFinger(false);
        return;
    }
    }
}
