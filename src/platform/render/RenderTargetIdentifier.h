#pragma once

class RenderTexture;

/// Where a command buffer draws or what it reads: the camera's own target, a temporary target by the
/// property id it was requested under (CommandBuffer::GetTemporaryRT), or a render texture.
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Temporary, Texture };
    Kind kind = Kind::CameraTarget;
    int nameId = -1;
    RenderTexture* texture = nullptr;

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(int temporaryNameId) : kind(Kind::Temporary), nameId(temporaryNameId) {}
    RenderTargetIdentifier(RenderTexture* t) : kind(Kind::Texture), texture(t) {}
    static RenderTargetIdentifier CameraTarget() { return {}; }
};
