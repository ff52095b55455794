#pragma once
#include <array>
#include <memory>
#include <vector>
#include "platform/render/CameraEvent.h"
#include "platform/render/Matrix4x4.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class CommandBuffer;
class RenderTexture;

/// An orthographic camera. It looks along +z from its transform: world x and y map to the screen, z is
/// the distance in front of it. Screen points are pixels with the origin at the lower left; viewport
/// points run 0..1 over the camera's target. The conversions need no GL, so headless code may use them.
class Camera : public ComponentOf<Camera> {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    /// Half the view's height, world units.
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    ColorF backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    /// Cameras render by increasing depth; the lowest enabled one is the main camera.
    float depth = 0;
    /// Layers (bits of GameObject::layer) this camera draws.
    int cullingMask = -1;
    /// Renders into this texture instead of the screen when set (not owned).
    RenderTexture* targetTexture = nullptr;

    Camera() = default;
    /// Copies take the settings, never the attached command buffers.
    Camera(const Camera& o);
    ~Camera() override;

    /// The enabled camera of lowest depth (the first created on ties), or nullptr.
    static Camera* main();
    /// Enabled cameras ordered by depth, then creation.
    static std::vector<Camera*> allCameras();

    /// The size the world camera's view needs so a `width` world units wide view fits: the larger of
    /// `minSize` and height/width * width/2 for the current screen. The HUD uses 284 and 320.
    static float FitOrthographicSize(float minSize, float viewWidth);

    /// Target size in pixels: the target texture's, else the screen's.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return (float)pixelWidth() / (float)pixelHeight(); }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// z of the result is the distance in front of the camera, world units.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

    /// Buffers run at their event in the order they were added; the camera shares ownership.
    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    /// Removes every attachment of this buffer at this event; nothing happens when it is not attached.
    void RemoveCommandBuffer(CameraEvent event, const CommandBuffer* buffer);
    void RemoveCommandBuffers(CameraEvent event);
    const std::vector<std::shared_ptr<CommandBuffer>>& GetCommandBuffers(CameraEvent event) const {
        return _buffers[(size_t)event];
    }
    int commandBufferCount() const;

    void ReadFields(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::array<std::vector<std::shared_ptr<CommandBuffer>>, (size_t)CameraEvent::Count> _buffers;
    uint64_t _sequence = 0;  // creation order among cameras, for ties in depth
};
