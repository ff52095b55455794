#include "platform/kit/KitSettings.h"
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"

namespace {
template <class T>
void Take(const nlohmann::json& doc, const char* member, T& out, const std::string& path) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (fits) out = it->get<T>();
    else Log::Warning("kit settings: {}: \"{}\" has the wrong type, keeping the default", path, member);
}

void FromEnvironment(const char* name, std::string& out) {
    if (const char* v = std::getenv(name); v && *v) out = v;
}
} // namespace

KitSettings KitSettings::Load(const std::string& path) {
    KitSettings s;
    std::string text, error;
    if (Files::ReadAll(path, text, &error, Files::kMaxSettingsBytes)) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_object()) {
            Take(doc, "app_key", s.appKey, path);
            Take(doc, "attribution_api_key", s.attributionApiKey, path);
            Take(doc, "rewarded_granted", s.rewardedGranted, path);
            Take(doc, "custom_rating_prompt", s.customRatingPrompt, path);
        } else {
            Log::Warning("kit settings: {} is not a JSON object, using defaults", path);
        }
    } else {
        Log::Warning("kit settings: {}", error);
    }
    FromEnvironment("POURLINE_KIT_APP_KEY", s.appKey);
    FromEnvironment("POURLINE_ATTRIBUTION_KEY", s.attributionApiKey);
    return s;
}
