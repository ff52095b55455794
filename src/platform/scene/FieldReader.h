#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include "platform/runtime/MathTypes.h"

class GameObject;
class Transform;

/// A scene-file error: where (file, object path, field) and what.
struct SceneLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads one component's fields from its scene-file object. Fields are optional: a missing one keeps the
/// component's default. A field of the wrong type, or a field no component reads, fails the load.
class FieldReader {
public:
    /// `where` names the file, object path and component for messages. References to other objects are
    /// resolved by `resolve` once the whole scene is built.
    FieldReader(const nlohmann::json& fields, std::string where,
                std::vector<std::function<void()>>* deferred, std::function<GameObject*(const std::string&)> resolve);

    void Read(const char* name, bool& out);
    void Read(const char* name, int& out);
    void Read(const char* name, float& out);
    void Read(const char* name, std::string& out);
    void Read(const char* name, Vec2& out);
    void Read(const char* name, Vec3& out);
    /// [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    void Read(const char* name, ColorF& out);
    template <class T> void Read(const char* name, std::vector<T>& out) {
        const nlohmann::json* v = Take(name);
        if (!v) return;
        if (!v->is_array()) Fail(name, "expected an array");
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            T item{};
            const nlohmann::json wrapped{{"item", (*v)[i]}};
            FieldReader sub(wrapped, _where + "." + name + "[" + std::to_string(i) + "]", _deferred, _resolve);
            sub.Read("item", item);
            out.push_back(std::move(item));
        }
    }
    /// An enum by its name (or its number).
    template <class E> void ReadEnum(const char* name, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const nlohmann::json* v = Take(name);
        if (!v) return;
        if (v->is_number_integer()) { out = (E)v->get<int>(); return; }
        if (v->is_string())
            for (auto& [n, e] : names)
                if (*v == n) { out = e; return; }
        Fail(name, "expected one of the names of " + std::string(name));
    }
    /// A reference to another object of the scene, by its path of names from the root ("Level/Tap").
    void ReadRef(const char* name, GameObject*& out);
    void ReadRef(const char* name, Transform*& out);
    void ReadRefs(const char* name, std::vector<Transform*>& out);
    /// A reader of a nested object (an element of a structured field) whose messages add `suffix` to this
    /// reader's place and whose references resolve with this reader's.
    FieldReader Nested(const nlohmann::json& fields, const std::string& suffix) const {
        return FieldReader(fields, _where + suffix, _deferred, _resolve);
    }
    /// Runs `check` once the whole file is built and its references resolved (in the order asked); it may
    /// throw a SceneLoadError, which fails the load.
    void Defer(std::function<void()> check) { _deferred->push_back(std::move(check)); }
    /// Raw access for structured fields; marks the field as read.
    const nlohmann::json* Take(const char* name);
    /// Throws a SceneLoadError naming this field.
    [[noreturn]] void Fail(const char* name, const std::string& what) const;
    /// Fails on a field nobody read (a typo in the file).
    void CheckAllRead() const;

private:
    const nlohmann::json& _fields;
    std::string _where;
    std::vector<std::string> _read;
    std::vector<std::function<void()>>* _deferred;
    std::function<GameObject*(const std::string&)> _resolve;
};
