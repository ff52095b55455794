/*
 * Records rendering work without doing it: each call appends one command struct to _commands, so
 * the list keeps the order of the calls. Arguments are stored as given, with no check here of
 * sizes, ids or passes.
 */
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depthBits, FilterMode filter, RenderTextureFormat format) {
    _commands.emplace_back(GetTemporaryRTCmd{nameId, width, height, depthBits, filter, format});
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) { _commands.emplace_back(ReleaseTemporaryRTCmd{nameId}); }
void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) { _commands.emplace_back(SetRenderTargetCmd{target}); }

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, ColorF backgroundColor) {
    _commands.emplace_back(ClearRenderTargetCmd{clearDepth, clearColor, backgroundColor});
}

void CommandBuffer::DrawMesh(const Mesh* mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material, int pass) {
    // The command shares ownership of the material, but the mesh is a plain pointer and must
    // outlive the recorded command.
    _commands.emplace_back(DrawMeshCmd{mesh, matrix, std::move(material), pass});
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, std::shared_ptr<Material> material, int pass) {
    _commands.emplace_back(BlitCmd{source, destination, std::move(material), pass});
}

void CommandBuffer::SetGlobalTexture(int nameId, RenderTargetIdentifier texture) {
    _commands.emplace_back(SetGlobalTextureCmd{nameId, texture});
}

void CommandBuffer::SetGlobalTexture(const std::string& name, RenderTargetIdentifier texture) {
    // The name is turned into its id while recording, so both overloads store the same kind of
    // command.
    SetGlobalTexture(Shader::PropertyToID(name), texture);
}
