#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"


/// The methods that screen files and animation events may call, by component type name and method name
/// ("Fly", "PlayExplosion"). C++ has no reflection, so each component type lists its callable methods
/// once, next to its scene-file registration:
///     MethodRegistry::Register<Fly>("Fly", "PlayExplosion", &Fly::PlayExplosion);
/// Bindings are checked when a file loads and looked up again when called, so copies of a screen call
/// their own components.
class MethodRegistry {
public:
    template <class T> static void Register(const std::string& typeName, const std::string& method, void (T::*fn)()) {
        Add(typeName, method, [](const GameObject& o) -> Component* { return o.GetComponent<T>(); },
            [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
    }
    /// Empty when `object` has an enabled-or-not component `typeName` with `method`; else what is wrong
    /// ("no component \"Fly\" on \"Level/Fly\"", "\"Fly\" has no method \"Explode\" (it has: PlayExplosion)").
    static std::string Check(const GameObject& object, const std::string& typeName, const std::string& method);
    /// Calls the method on the object's component; false (nothing called) when the binding no longer holds.
    static bool Invoke(const GameObject& object, const std::string& typeName, const std::string& method);
    /// Forgets every registration (tests).
    static void Clear();

private:
    using Finder = std::function<Component*(const GameObject&)>;
    using Call = std::function<void(Component&)>;
    static void Add(const std::string& typeName, const std::string& method, Finder finder, Call call);
};
