#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float TanHalfFov(float degrees) {
    return std::tan(degrees * 0.5f * Mathf::Deg2Rad);
}
} // namespace

float Camera::aspect() const {
    // A screen without height counts as square, which avoids dividing by zero.
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The translation applies first, then the inverse rotation. The Transform's scale is left out.
    return glm::mat4_cast(glm::inverse(t->rotation())) * glm::translate(Matrix4x4(1.0f), -t->position());
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 m = glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
    // clip.w is the depth: adding depth times twice the shift to x and y moves every point by
    // the shift in normalised coordinates (y up there, down on the screen).
    m[2][0] += 2.0f * lensShift.x;
    m[2][1] -= 2.0f * lensShift.y;
    return m;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 local = glm::inverse(t->rotation()) * (world - t->position());
    const float tanHalf = TanHalfFov(fieldOfView);
    if (local.z == 0.0f || tanHalf == 0.0f)
        return {static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, 0.0f};
    const float ndcX = local.x / (local.z * tanHalf * aspect()) + 2.0f * lensShift.x;
    const float ndcY = local.y / (local.z * tanHalf) - 2.0f * lensShift.y;
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(Screen::width),
            (1.0f - ndcY) * 0.5f * static_cast<float>(Screen::height), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float w = static_cast<float>(std::max(Screen::width, 1));
    const float h = static_cast<float>(std::max(Screen::height, 1));
    const float ndcX = screen.x / w * 2.0f - 1.0f - 2.0f * lensShift.x;
    const float ndcY = 1.0f - screen.y / h * 2.0f + 2.0f * lensShift.y;
    const float tanHalf = TanHalfFov(fieldOfView);
    const Vector3 local{ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 origin = transform()->position();
    // Any positive depth gives the same direction; depth 0 would give the origin itself and
    // nothing to normalise.
    const Vector3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return {origin, glm::normalize(far - origin)};
}

Camera* Camera::main() {
    for (Camera* c : Live())
        if (c->gameObject()->CompareTag("MainCamera"))
            return c;
    return Live().empty() ? nullptr : Live().front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return Live();
}

void Camera::OnEnable() {
    Live().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Live(), this);
}
Camera::~Camera() {
    // Harmless after OnDisable, since erasing an absent pointer does nothing.
    std::erase(Live(), this);
}

} // namespace engine
