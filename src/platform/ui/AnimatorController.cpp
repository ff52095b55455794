/*
 * Loads named clips from an asset file and hands out one shared, read-only controller per path.
 * Load reads and parses the text, then FromJson builds the states; both throw std::runtime_error
 * when something is wrong.
 */
#include "platform/ui/AnimatorController.h"
#include <stdexcept>
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Entries last as long as the program, so a file changed after its first successful load is
    // not read again.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!Assets::Inside(path)) throw std::runtime_error(Assets::Outside(path));
    std::string text, error;
    if (!Files::ReadAll(Assets::Path(path), text, &error, Files::kMaxAnimationBytes)) throw std::runtime_error(path + ": " + error);
    nlohmann::json j;
    if (!JsonText::Parse(text, path, j, &error)) throw std::runtime_error(error);
    auto controller = FromJson(j, path);
    // Reached only when everything succeeded: a failed load throws earlier, and the next call
    // starts afresh.
    cache[path] = controller;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& path) {
    auto c = std::make_shared<AnimatorController>();
    c->path = path;
    if (!j.is_object() || !j.contains("states") || !j["states"].is_object() || j["states"].empty())
        throw std::runtime_error(path + ": states: expected an object of named clips");
    for (auto it = j["states"].begin(); it != j["states"].end(); ++it)
        c->states[it.key()] = AnimationClip::FromJson(it.value(), path + ": states." + it.key());
    // Checked after the states are filled, since the name must be one of them.
    if (j.contains("defaultState")) {
        if (!j["defaultState"].is_string() || !c->states.count(j["defaultState"].get<std::string>()))
            throw std::runtime_error(path + ": defaultState: expected the name of one of the states");
        c->defaultState = j["defaultState"].get<std::string>();
    }
    return c;
}
