#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include "platform/render/Matrix4x4.h"
#include "platform/render/RenderTargetIdentifier.h"
#include "platform/render/RenderTexture.h"

class Material;
class Mesh;

/// A recorded list of drawing commands, run by a camera at the event it is attached to (or at once by
/// Graphics::ExecuteCommandBuffer). Recording needs no GL. Temporary targets live from GetTemporaryRT
/// until ReleaseTemporaryRT or the end of the camera's render, whichever comes first.
class CommandBuffer {
public:
    struct GetTemporaryRTCmd {
        int nameId, width, height, depthBits;
        FilterMode filter;
        RenderTextureFormat format;
    };
    struct ReleaseTemporaryRTCmd { int nameId; };
    struct SetRenderTargetCmd { RenderTargetIdentifier target; };
    struct ClearRenderTargetCmd {
        bool depth, color;
        ColorF backgroundColor;
    };
    struct DrawMeshCmd {
        const Mesh* mesh;  // not owned: must outlive the buffer's next run
        Matrix4x4 matrix;
        std::shared_ptr<Material> material;
        int pass;
    };
    struct BlitCmd {
        RenderTargetIdentifier source, destination;
        std::shared_ptr<Material> material;  // nullptr: a plain copy
        int pass;
    };
    struct SetGlobalTextureCmd {
        int nameId;
        RenderTargetIdentifier texture;
    };
    using Command = std::variant<GetTemporaryRTCmd, ReleaseTemporaryRTCmd, SetRenderTargetCmd, ClearRenderTargetCmd,
                                 DrawMeshCmd, BlitCmd, SetGlobalTextureCmd>;

    std::string name;

    CommandBuffer() = default;
    explicit CommandBuffer(std::string n) : name(std::move(n)) {}

    /// Sizes in pixels; depthBits 0, 16 or 24.
    void GetTemporaryRT(int nameId, int width, int height, int depthBits = 0, FilterMode filter = FilterMode::Point,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(int nameId);
    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, ColorF backgroundColor);
    /// pass -1 draws every pass of the material in order.
    void DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material, int pass = -1);
    /// Draws `source` over all of `destination` with `material` (its _MainTex is the source) or copies it.
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, std::shared_ptr<Material> material = nullptr,
              int pass = -1);
    void SetGlobalTexture(int nameId, RenderTargetIdentifier texture);
    void SetGlobalTexture(const std::string& name, RenderTargetIdentifier texture);

    void Clear() { _commands.clear(); }
    const std::vector<Command>& commands() const { return _commands; }
    int sizeInCommands() const { return (int)_commands.size(); }

private:
    std::vector<Command> _commands;
};
