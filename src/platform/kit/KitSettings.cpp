/*
 * Builds the settings in layers: the struct's defaults, then the members of the JSON file that
 * fit, then the environment for the two keys. Every problem is logged and skipped, so Load returns
 * a usable value in all cases.
 */
#include "platform/kit/KitSettings.h"
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

namespace {
// Counts and seconds: anything from 0 to a million is a value someone meant.
constexpr double kMaxNumber = 1e6;

// Copies one member into `out` only when its type and range fit; an absent member leaves `out`
// alone without a log line.
template <class T>
void Take(const nlohmann::json& doc, const char* member, T& out, const std::string& path) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    bool fits;
    // The range is tested as a double before converting to T, so 5000000000 is refused rather than
    // overflowing an int. An int member also refuses 3.0, while a float member accepts 60.
    if constexpr (std::is_same_v<T, bool>) fits = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) fits = it->is_string();
    else fits = (std::is_integral_v<T> ? it->is_number_integer() : it->is_number()) && it->get<double>() >= 0 &&
                it->get<double>() <= kMaxNumber;
    // The message names the member but leaves out its value, which may be a key.
    if (fits) out = it->get<T>();
    else Log::Error("kit settings: {}: \"{}\" has the wrong type or is out of range, keeping the default", path, member);
}

void FromEnvironment(const char* name, std::string& out) {
    // A variable that is set but empty counts as unset and does not wipe the file's key.
    if (const char* v = std::getenv(name); v && *v) out = v;
}
} // namespace

KitSettings KitSettings::Load(const std::string& path) {
    KitSettings s;
    std::string text, error;
    // No file keeps the defaults (the keys may come from the environment); a damaged one is an error.
    nlohmann::json doc;
    if (!Files::Exists(path)) {
        Log::Warning("kit settings: {} is missing, using defaults", path);
    } else if (!Files::ReadAll(path, text, &error, Files::kMaxSettingsBytes) || !JsonText::Parse(text, path, doc, &error)) {
        Log::Error("kit settings: {}; using defaults", error);
    } else if (!doc.is_object()) {
        Log::Error("kit settings: {} is not a JSON object, using defaults", path);
    } else {
        Take(doc, "app_key", s.appKey, path);
        Take(doc, "attribution_api_key", s.attributionApiKey, path);
        Take(doc, "rewarded_granted", s.rewardedGranted, path);
        Take(doc, "custom_rating_prompt", s.customRatingPrompt, path);
        Take(doc, "interstitial_interval_seconds", s.pacing.intervalSeconds, path);
        Take(doc, "interstitial_free_levels", s.pacing.freeLevels, path);
    }
    // Outside the chain above, so the environment supplies the keys even when the file is missing
    // or damaged.
    FromEnvironment("POURLINE_KIT_APP_KEY", s.appKey);
    FromEnvironment("POURLINE_ATTRIBUTION_KEY", s.attributionApiKey);
    return s;
}
