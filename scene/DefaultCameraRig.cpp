/*
 * Keeps one shared rig node with a camera child, builds it on demand and puts it back in its fixed
 * pose at each attach.
 */
#include "scene/DefaultCameraRig.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace {
// Behind (-z) and above the platform's centre, pitched down onto the deck and the forest ahead.
constexpr float RIG_HEIGHT = 30.0f;
constexpr float RIG_BACK = -30.0f;
// From 30 up, a 42 degree pitch meets platform height about 33.3 ahead, some 3.3 past the centre.
constexpr float RIG_PITCH = 42.0f;
} // namespace

namespace {
engine::NodeRef& RigRef() {
    static engine::NodeRef rig;
    return rig;
}
} // namespace

engine::Node* DefaultCameraRig::Rig() {
    return RigRef().Get();
}

engine::Camera* DefaultCameraRig::AttachTo(engine::Node* platformTR) {
    engine::Node* rig = Rig();
    engine::Camera* camera = nullptr;
    if (rig && rig->Find("Camera")) {
        camera = rig->Find("Camera")->GetComponent<engine::Camera>();
    }
    if (!camera) {
        rig = engine::Node::Create(RIG_NAME);
        RigRef() = rig->Ref();
        engine::Node* node = engine::Node::Create("Camera", rig);
        node->SetTag("MainCamera");
        camera = node->AddComponent<engine::Camera>();
        camera->SetFieldOfView(50.0f);
        camera->SetClipPlanes(0.5f, 400.0f);
    }
    // With null the rig stays under its present parent, or at the top if new; the pose below is
    // local to whichever it is.
    if (platformTR)
        rig->SetParent(platformTR, false);
    rig->SetLocalPosition({0.0f, RIG_HEIGHT, RIG_BACK});
    rig->SetLocalEulerAngles({RIG_PITCH, 0.0f, 0.0f});
    return camera;
}
