/*
 * Builds a material around a shader, takes its draw queue from that shader, and looks up the ids
 * of two common properties once.
 */
#include "platform/render/Material.h"

Material::Material(std::shared_ptr<Shader> shader) : renderQueue(3000) {
    SetShader(std::move(shader));
    // Shaders multiply by _Color; an unset uniform would read as transparent black.
    SetColor(ColorF{1, 1, 1, 1});
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->name = shaderName;
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = std::move(shader);
    // Overwrites any queue set by hand, so a custom renderQueue must be assigned after the shader.
    renderQueue = _shader && _shader->opaque() ? 2000 : 3000;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
