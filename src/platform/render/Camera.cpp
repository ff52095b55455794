/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable puts a camera in g_enabled; OnDisable, OnDestroy and the destructor each take it out,
 * and allCameras returns a sorted copy from which main picks the first. World to screen goes by
 * way of viewport space, and screen to world runs the same path backwards. Command buffers are
 * just stored here, one list per event.
 */
#include "platform/render/Camera.h"
#include <algorithm>
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
std::vector<Camera*> g_enabled;  // cameras between OnEnable and OnDisable
// The first number given out is 1, which leaves 0 to mean a camera not yet numbered.
uint64_t g_nextSequence = 0;
} // namespace

// _sequence is left at 0, so a copy gets its own number when first enabled.
Camera::Camera(const Camera& o)
    : ComponentOf<Camera>(o), orthographicSize(o.orthographicSize), nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane), backgroundColor(o.backgroundColor), clearFlags(o.clearFlags), depth(o.depth),
      cullingMask(o.cullingMask), targetTexture(o.targetTexture) {}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = g_enabled;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // The number decides ties because the order of g_enabled changes when a camera is disabled
        // and enabled again.
        return a->depth != b->depth ? a->depth < b->depth : a->_sequence < b->_sequence;
    });
    return out;
}

Camera* Camera::main() {
    auto all = allCameras();
    return all.empty() ? nullptr : all.front();
}

float Camera::FitOrthographicSize(float minSize, float viewWidth) {
    float ratio = Screen::width > 0 ? (float)Screen::height / (float)Screen::width : 1.0f;
    // For 284 and 320 on a 720×1280 screen, 1.778 * 160 gives about 284.4, which wins; on 1280×720
    // it gives 90, so 284 is used.
    return std::max(minSize, ratio * viewWidth * 0.5f);
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height; }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale keeps the object's own scale from resizing the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), {1, 1, 1}).InverseAffine();
}

Matrix4x4 Camera::projectionMatrix() const {
    float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = worldToCameraMatrix().MultiplyPoint(world);
    float h = orthographicSize, w = orthographicSize * aspect();
    // With size 5 and aspect 2, w is 10, so a camera-space x of 5 becomes 15 / 20 = 0.75.
    return {(c.x + w) / (2 * w), (c.y + h) / (2 * h), c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float h = orthographicSize, w = orthographicSize * aspect();
    // Undoes WorldToViewportPoint: 0.75 * 20 - 10 gives 5 again.
    Vec3 c{v.x * 2 * w - w, v.y * 2 * h - h, v.z};
    const Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->rotation(), {1, 1, 1}).MultiplyPoint(c);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const { return {s.x / (float)pixelWidth(), s.y / (float)pixelHeight(), s.z}; }
Vec3 Camera::ViewportToScreenPoint(Vec3 v) const { return {v.x * (float)pixelWidth(), v.y * (float)pixelHeight(), v.z}; }
Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (buffer) _buffers[(size_t)event].push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent event, const CommandBuffer* buffer) {
    auto& list = _buffers[(size_t)event];
    std::erase_if(list, [&](const std::shared_ptr<CommandBuffer>& b) { return b.get() == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event) { _buffers[(size_t)event].clear(); }

int Camera::commandBufferCount() const {
    int n = 0;
    for (auto& list : _buffers) n += (int)list.size();
    return n;
}

void Camera::ReadFields(FieldReader& f) {
    // The lower bound is above zero because WorldToViewportPoint divides by the size.
    f.Read("orthographicSize", orthographicSize, 0.001f, FieldReader::kMaxSize);
    f.Read("nearClipPlane", nearClipPlane);
    f.Read("farClipPlane", farClipPlane);
    f.Read("backgroundColor", backgroundColor);
    f.Read("depth", depth);
    f.Read("cullingMask", cullingMask);
    f.ReadEnum("clearFlags", clearFlags,
               {{"SolidColor", ClearFlags::SolidColor}, {"Depth", ClearFlags::Depth}, {"Nothing", ClearFlags::Nothing}});
}

void Camera::OnEnable() {
    // Numbered once, so enabling again keeps the camera's place among equals.
    if (_sequence == 0) _sequence = ++g_nextSequence;
    if (std::find(g_enabled.begin(), g_enabled.end(), this) == g_enabled.end()) g_enabled.push_back(this);
}

// Erasing a camera that is not listed does nothing, so these removals may follow one another in
// any order.
void Camera::OnDisable() { std::erase(g_enabled, this); }
void Camera::OnDestroy() { std::erase(g_enabled, this); }
// Scene resets may delete objects without their callbacks; the registry must never keep a dead camera.
Camera::~Camera() { std::erase(g_enabled, this); }
