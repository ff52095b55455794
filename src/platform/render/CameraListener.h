#pragma once

class Camera;
class RenderTexture;

/// Mixed into a component on a camera's object to take part in that camera's render, as long as the
/// component is active and enabled. All three run with a GL context only.
class CameraListener {
public:
    virtual ~CameraListener() = default;
    /// Before anything is drawn: record command buffers, update meshes for this view.
    virtual void OnPreRender(Camera&) {}
    /// After the scene and image effects, with the camera's target bound: diagnostic drawing.
    virtual void OnPostRender(Camera&) {}
    /// An image effect: draw `source` (the rendered image) into `destination` (nullptr = the screen).
    /// A camera with image-effect listeners renders into a temporary target first.
    virtual bool WantsRenderImage() const { return false; }
    virtual void OnRenderImage(Camera&, RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
};
