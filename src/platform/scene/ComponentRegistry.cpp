/*
 * Keeps one process-wide map from type name to factory, where adding a name again replaces its
 * factory.
 */
#include "platform/scene/ComponentRegistry.h"
#include <map>

namespace {
std::map<std::string, ComponentRegistry::Factory>& Factories() {
    // Built on first use, so static initialisers in other source files can register in whatever
    // order they run.
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}
} // namespace

void ComponentRegistry::Add(const std::string& typeName, Factory factory) { Factories()[typeName] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }
