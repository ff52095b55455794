#pragma once
#include <memory>
#include <string>
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

/// A shader plus its property values. Renderers hold materials by shared pointer: one material shared
/// by several renderers ("shared material") changes all of them when a property is set.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    /// A copy with its own properties (the same shader).
    Material(const Material&) = default;
    /// A material for the shader asset `shaderName`; a material without a shader (draws nothing) and a
    /// log line when the asset is missing.
    static std::shared_ptr<Material> Create(const std::string& shaderName);

    std::string name;
    /// Transparent queue (3000) unless the shader says opaque (2000); lower queues draw first.
    int renderQueue;

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader);
    int passCount() const { return _shader ? _shader->passCount() : 0; }

    /// "_MainTex".
    TextureRef mainTexture() const { return _properties.GetTexture(MainTexId()); }
    void SetMainTexture(TextureRef t) { _properties.SetTexture(MainTexId(), t); }
    /// "_Color", white unless set.
    ColorF color() const { return _properties.GetColor(ColorId(), {1, 1, 1, 1}); }
    void SetColor(ColorF c) { _properties.SetColor(ColorId(), c); }

    template <class K> void SetFloat(const K& name, float v) { _properties.SetFloat(name, v); }
    template <class K> void SetInt(const K& name, int v) { _properties.SetInt(name, v); }
    template <class K> void SetColor(const K& name, ColorF v) { _properties.SetColor(name, v); }
    template <class K> void SetVector(const K& name, Vec4 v) { _properties.SetVector(name, v); }
    template <class K> void SetVectorArray(const K& name, const std::vector<Vec4>& v) { _properties.SetVectorArray(name, v); }
    template <class K> void SetTexture(const K& name, TextureRef t) { _properties.SetTexture(name, t); }
    float GetFloat(const std::string& name) const { return _properties.GetFloat(Shader::PropertyToID(name)); }
    int GetInt(const std::string& name) const { return _properties.GetInt(Shader::PropertyToID(name)); }
    ColorF GetColor(const std::string& name) const { return _properties.GetColor(Shader::PropertyToID(name)); }
    Vec4 GetVector(const std::string& name) const { return _properties.GetVector(Shader::PropertyToID(name)); }
    TextureRef GetTexture(const std::string& name) const { return _properties.GetTexture(Shader::PropertyToID(name)); }
    const std::vector<Vec4>* GetVectorArray(const std::string& name) const {
        return _properties.GetVectorArray(Shader::PropertyToID(name));
    }
    bool HasProperty(const std::string& name) const { return _properties.Has(Shader::PropertyToID(name)); }
    const MaterialPropertyBlock& properties() const { return _properties; }

    static int MainTexId();
    static int ColorId();

private:
    std::shared_ptr<Shader> _shader;
    MaterialPropertyBlock _properties;
};
