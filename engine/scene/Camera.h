#pragma once
// A camera on a node: the node's world position and rotation place it, the projection settings
// here shape it. Frames follow the scene's convention: +X right, +Y up, +Z forward (left-handed),
// so the camera looks along its node's Forward() and world +X shows to the right of a camera
// looking down +Z.
//
// Screen points are in pixels with the origin at the bottom-left corner and y growing upwards;
// their z, where one is used, is the depth along the camera's forward axis in world units.
//
// For the renderer: ViewMatrix() maps world points into that left-handed camera frame and
// ProjectionMatrix() maps it to OpenGL clip space (x right, y up, depth -1 at the near plane and
// +1 at the far plane), so ProjectionMatrix() * ViewMatrix() * world is the usual clip position.

#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    // --- projection ---
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Vertical field of view of the perspective projection, in degrees (clamped to 1..179).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the visible height of the orthographic projection, in world units.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    float NearClip() const { return m_near; }
    float FarClip() const { return m_far; }
    // Near must be positive and below far; bad pairs are refused with a logged error.
    void SetClipPlanes(float nearClip, float farClip);

    // --- viewport ---
    // The viewport follows the screen size unless a size is set here (render targets, tests).
    int PixelWidth() const;
    int PixelHeight() const;
    void SetPixelSize(int width, int height);
    void ClearPixelSize() { m_pixelWidth = m_pixelHeight = 0; }
    float Aspect() const;

    // --- matrices ---
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // --- conversions ---
    // Pixel position of a world point; z is its depth in front of the camera (negative behind,
    // where x and y come out mirrored as a projection does).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at pixel (x, y) and depth z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through a pixel, for picking.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The enabled camera on an active node tagged "MainCamera", else the first enabled camera,
    // else null.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A point in the camera frame at normalised device x, y and depth z.
    glm::vec3 CameraFramePoint(float ndcX, float ndcY, float depth) const;

    bool m_orthographic = false;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
};

} // namespace engine
