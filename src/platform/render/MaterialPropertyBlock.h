#pragma once
#include <string>
#include <variant>
#include <vector>
#include "platform/render/TextureRef.h"
#include "platform/runtime/MathTypes.h"

/// Named shader values: floats, ints, colours, vectors, vector arrays and textures. Materials keep
/// theirs in one; a renderer's block overrides its material's values for that renderer only; the global
/// block (Shader::SetGlobal...) fills what neither sets. Names are interned as ids (Shader::PropertyToID).
class MaterialPropertyBlock {
public:
    using Value = std::variant<float, int, ColorF, Vec4, std::vector<Vec4>, TextureRef>;

    void SetFloat(int id, float v) { Set(id, v); }
    void SetInt(int id, int v) { Set(id, v); }
    void SetColor(int id, ColorF v) { Set(id, v); }
    void SetVector(int id, Vec4 v) { Set(id, v); }
    /// Shaders see at most as many entries as their array declares; extra entries are ignored.
    void SetVectorArray(int id, const std::vector<Vec4>& v) { Set(id, v); }
    void SetTexture(int id, TextureRef t) { Set(id, t); }
    void SetFloat(const std::string& name, float v);
    void SetInt(const std::string& name, int v);
    void SetColor(const std::string& name, ColorF v);
    void SetVector(const std::string& name, Vec4 v);
    void SetVectorArray(const std::string& name, const std::vector<Vec4>& v);
    void SetTexture(const std::string& name, TextureRef t);

    /// nullptr when the value is not set here.
    const Value* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    /// Typed reads with a fallback for unset values or values of another type (ints and floats convert).
    float GetFloat(int id, float fallback = 0) const;
    int GetInt(int id, int fallback = 0) const;
    ColorF GetColor(int id, ColorF fallback = {}) const;
    Vec4 GetVector(int id, Vec4 fallback = {}) const;
    TextureRef GetTexture(int id) const;
    const std::vector<Vec4>* GetVectorArray(int id) const;

    bool empty() const { return _values.empty(); }
    void Clear() { _values.clear(); }

private:
    void Set(int id, Value v);
    std::vector<std::pair<int, Value>> _values;  // few entries: a flat list beats a map
};
