/*
 * Builds view and projection matrices from the node's pose and the camera's settings, and converts
 * points between world space and pixels. Nothing is cached: each call reads the current node
 * transform and viewport size, so results follow changes at once. OnEnable and OnDisable maintain
 * the list of live cameras that Main() searches.
 */
#include "engine/scene/Camera.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine {
namespace {
// Cameras that are enabled on active nodes, in the order they became so.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::SetFieldOfView(float degrees) {
    // The limits keep the tangent of half the angle positive and finite, which the projection and
    // CameraFramePoint both rely on.
    m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetOrthographicSize(float halfHeight) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(halfHeight > 0.0f)) {
        Log::Error("Camera: orthographic size must be positive");
        return;
    }
    m_orthographicSize = halfHeight;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0.0f) || !(farClip > nearClip)) {
        Log::Error("Camera: clip planes need 0 < near < far");
        return;
    }
    m_near = nearClip;
    m_far = farClip;
}

int Camera::PixelWidth() const {
    // Zero means no size was set, and the screen size is read afresh on each call.
    return m_pixelWidth > 0 ? m_pixelWidth : Screen::Width();
}
int Camera::PixelHeight() const {
    return m_pixelHeight > 0 ? m_pixelHeight : Screen::Height();
}

void Camera::SetPixelSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Camera: pixel size must be positive");
        return;
    }
    m_pixelWidth = width;
    m_pixelHeight = height;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    const Node* node = GetNode();
    // Scale on the camera's node must not squash the view, so only position and rotation count.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), node->Position()) * glm::mat4_cast(node->Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (m_orthographic) {
        const float h = m_orthographicSize;
        // With half height 5 and a 1600 x 800 viewport the aspect is 2, so the view spans -10..10
        // across and -5..5 up.
        const float w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, m_near, m_far);
    }
    return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), Aspect(), m_near, m_far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    // In perspective, w is the depth along the view axis, so a point level with the camera would
    // divide by zero. The nudge keeps the sign, and with it the mirroring of points behind.
    if (std::abs(w) < 1e-7f)
        w = w < 0.0f ? -1e-7f : 1e-7f;
    const float ndcX = clip.x / w;
    const float ndcY = clip.y / w;
    // Maps -1..1 onto 0..size: in an 800 pixel wide view, ndcX 0 gives 400. The third value is the
    // view depth rather than the clip depth, which is what ScreenToWorldPoint expects back.
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), view.z};
}

glm::vec3 Camera::CameraFramePoint(float ndcX, float ndcY, float depth) const {
    if (m_orthographic)
        return {ndcX * m_orthographicSize * Aspect(), ndcY * m_orthographicSize, depth};
    // The visible half height grows with depth: at 60 degrees and depth 10 it is tan(30) * 10,
    // about 5.77.
    const float halfHeight = std::tan(glm::radians(m_fieldOfView) * 0.5f) * depth;
    return {ndcX * halfHeight * Aspect(), ndcY * halfHeight, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f;
    const Node* node = GetNode();
    // Applies position and rotation without scale, matching ViewMatrix, so the two conversions
    // stay inverse to each other.
    return node->Position() + node->Rotation() * CameraFramePoint(ndcX, ndcY, screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, m_near});
    // Orthographic rays are parallel; perspective rays fan out from the node's position, so their
    // direction runs from there through the near point.
    if (m_orthographic)
        return Ray(nearPoint, GetNode()->Forward());
    return Ray(nearPoint, nearPoint - GetNode()->Position());
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : LiveCameras()) {
        // A tagged camera wins wherever it stands in the list; the earliest live one is only the
        // fallback.
        if (c->GetNode()->Tag() == "MainCamera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = LiveCameras();
    // Keeps the order of the remaining cameras, on which Main() depends.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

} // namespace engine
