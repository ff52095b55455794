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
    /// Bounds for sizes and positions in world units (a level is about 320 x 568; past a million a float
    /// cannot even place a point to a tenth of a unit) and for counts of things made each frame or kept.
    static constexpr float kMaxSize = 1e6f;
    static constexpr int kMaxCount = 1000000;

    /// `where` names the file, object path and component for messages. References to other objects are
    /// resolved by `resolve` once the whole scene is built.
    FieldReader(const nlohmann::json& fields, std::string where,
                std::vector<std::function<void()>>* deferred, std::function<GameObject*(const std::string&)> resolve);

    void Read(const char* name, bool& out);
    void Read(const char* name, int& out);
    /// Every float must be finite and fit a float; a scene can never mean infinity.
    void Read(const char* name, float& out);
    /// Sizes, radii and counts: a value outside [lo, hi] fails the load.
    void Read(const char* name, int& out, int lo, int hi);
    void Read(const char* name, float& out, float lo, float hi);
    void Read(const char* name, Vec2& out, float lo, float hi);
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
        // A number must be one of the listed values: any other would be an enum value nobody handles.
        for (auto& [n, e] : names)
            if (v->is_string() ? *v == n : v->is_number_integer() && *v == (long long)e) { out = e; return; }
        Fail(name, "expected one of the names of " + std::string(name));
    }
    /// A nested record: `read` gets a reader of the object-valued field (its own fields checked like a
    /// component's). Nothing happens when the field is missing.
    template <class F> void ReadObject(const char* name, F&& read) {
        const nlohmann::json* v = Take(name);
        if (!v) return;
        if (!v->is_object()) Fail(name, "expected an object");
        FieldReader sub(*v, _where + "." + name, _deferred, _resolve);
        read(sub);
        sub.CheckAllRead();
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
    float Number(const char* name, const nlohmann::json& v) const;

    const nlohmann::json& _fields;
    std::string _where;
    std::vector<std::string> _read;
    std::vector<std::function<void()>>* _deferred;
    std::function<GameObject*(const std::string&)> _resolve;
};
