/*
 * Lets methods be called on components by name. Add files each callable under its type name, along
 * with a finder that gets that type's component from an object. Check explains in words why a call
 * would fail, and Invoke performs it, both from the same table.
 */
#include "platform/ui/MethodRegistry.h"
#include "platform/scene/GameObject.h"

namespace {
struct Type {
    std::function<Component*(const GameObject&)> finder;
    std::map<std::string, std::function<void(Component&)>> methods;
};
std::map<std::string, Type>& Types() {
    static std::map<std::string, Type> types;
    return types;
}

std::string PathOf(const GameObject& o) {
    std::string path = o.name;
    // Climbs to the root, putting each parent's name in front, as in "Canvas/Panel/Button".
    for (const Transform* t = o.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}
} // namespace

void MethodRegistry::Add(const std::string& typeName, const std::string& method, Finder finder, Call call) {
    Type& t = Types()[typeName];
    // Each Add for a type replaces its finder, and a repeated method name replaces the earlier
    // call.
    t.finder = std::move(finder);
    t.methods[method] = std::move(call);
}

// An empty result means the call can be made. Type, component and method are tested in that order,
// and the first problem is the one reported.
std::string MethodRegistry::Check(const GameObject& object, const std::string& typeName, const std::string& method) {
    auto it = Types().find(typeName);
    if (it == Types().end()) return "no component type \"" + typeName + "\" has methods to call";
    if (!it->second.finder(object)) return "no component \"" + typeName + "\" on \"" + PathOf(object) + "\"";
    if (it->second.methods.count(method)) return {};
    std::string known;
    for (auto& [name, call] : it->second.methods) known += (known.empty() ? "" : ", ") + name;
    return "\"" + typeName + "\" has no method \"" + method + "\" (it has: " + known + ")";
}

bool MethodRegistry::Invoke(const GameObject& object, const std::string& typeName, const std::string& method) {
    auto it = Types().find(typeName);
    if (it == Types().end()) return false;
    auto m = it->second.methods.find(method);
    // The component is looked up on each call and not kept, so one removed since the last call
    // just gives false.
    Component* c = it->second.finder(object);
    if (m == it->second.methods.end() || !c) return false;
    m->second(*c);
    return true;
}

void MethodRegistry::Clear() { Types().clear(); }
