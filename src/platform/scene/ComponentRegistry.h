#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/scene/Component.h"

/// Maps the type names used in scene files to component factories.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T> static void Register(const std::string& typeName) {
        Add(typeName, [] { return std::make_unique<T>(); });
    }
    static void Add(const std::string& typeName, Factory factory);
    /// Null when no component has that name.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
};
