/*
 * Keeps shader values in a flat list of id and variant pairs and reads them back by type. The name
 * overloads turn a name into an id and forward to the id overloads, which store through Set; the
 * typed getters start from Find. Set keeps at most one entry per id, so the first match in either
 * scan is the only one.
 */
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"

// An existing entry is overwritten in place and may change type: SetFloat then SetColor on one id
// leaves just the colour. A new id is appended, which can move the list, so a pointer from Find or
// GetVectorArray must not be held across a Set.
void MaterialPropertyBlock::Set(int id, Value v) {
    for (auto& [key, value] : _values)
        if (key == id) {
            value = std::move(v);
            return;
        }
    _values.emplace_back(id, std::move(v));
}

void MaterialPropertyBlock::SetFloat(const std::string& n, float v) { SetFloat(Shader::PropertyToID(n), v); }
void MaterialPropertyBlock::SetInt(const std::string& n, int v) { SetInt(Shader::PropertyToID(n), v); }
void MaterialPropertyBlock::SetColor(const std::string& n, ColorF v) { SetColor(Shader::PropertyToID(n), v); }
void MaterialPropertyBlock::SetVector(const std::string& n, Vec4 v) { SetVector(Shader::PropertyToID(n), v); }
void MaterialPropertyBlock::SetVectorArray(const std::string& n, const std::vector<Vec4>& v) {
    SetVectorArray(Shader::PropertyToID(n), v);
}
void MaterialPropertyBlock::SetTexture(const std::string& n, TextureRef t) { SetTexture(Shader::PropertyToID(n), t); }

const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(int id) const {
    for (auto& [key, value] : _values)
        if (key == id) return &value;
    return nullptr;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const Value* v = Find(id);
    if (!v) return fallback;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return (float)*i;
    return fallback;
}

int MaterialPropertyBlock::GetInt(int id, int fallback) const {
    const Value* v = Find(id);
    if (!v) return fallback;
    if (auto* i = std::get_if<int>(v)) return *i;
    // The cast truncates towards zero: a stored 2.9 reads as 2, and -2.9 as -2.
    if (auto* f = std::get_if<float>(v)) return (int)*f;
    return fallback;
}

ColorF MaterialPropertyBlock::GetColor(int id, ColorF fallback) const {
    const Value* v = Find(id);
    if (!v) return fallback;
    if (auto* c = std::get_if<ColorF>(v)) return *c;
    // Colours and vectors stand in for each other component by component, with alpha in w;
    // GetVector does the reverse.
    if (auto* q = std::get_if<Vec4>(v)) return {q->x, q->y, q->z, q->w};
    return fallback;
}

Vec4 MaterialPropertyBlock::GetVector(int id, Vec4 fallback) const {
    const Value* v = Find(id);
    if (!v) return fallback;
    if (auto* q = std::get_if<Vec4>(v)) return *q;
    if (auto* c = std::get_if<ColorF>(v)) return {c->r, c->g, c->b, c->a};
    return fallback;
}

TextureRef MaterialPropertyBlock::GetTexture(int id) const {
    const Value* v = Find(id);
    if (auto* t = v ? std::get_if<TextureRef>(v) : nullptr) return *t;
    // An unset id and a value of another type both end here; Has tells them apart.
    return {};
}

const std::vector<Vec4>* MaterialPropertyBlock::GetVectorArray(int id) const {
    const Value* v = Find(id);
    return v ? std::get_if<std::vector<Vec4>>(v) : nullptr;
}
