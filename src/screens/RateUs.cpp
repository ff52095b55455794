/*
 * Runs the rating popup, from filling its labels to opening the store page. Show can come before
 * or after Start, so both call Bind, which looks the Text widgets up once. OnRate hides the popup
 * first and opens the link shortly after, building the address from settings with built-in
 * fallbacks.
 */
#include "screens/RateUs.h"
#include <cctype>
#include <fmt/format.h>
#include "platform/runtime/Log.h"
#include "platform/system/Links.h"
#include "platform/system/Settings.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "publisher/OrvexApp.h"
#include "screens/Widgets.h"

namespace {
// The fallback also covers a value that is not a string, such as a number; an empty string in the
// settings is returned as it stands.
std::string Setting(const char* path, const char* fallback) {
    const nlohmann::json* v = Settings::Find(path);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

std::string PercentEncoded(const std::string& s) {
    std::string out;
    // Reading bytes as unsigned keeps those above 0x7F from reaching isalnum as negative values,
    // which is undefined. A space becomes %20, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') out += (char)c;
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}
}

void RateUs::Awake() {
    Instance = this;
}

void RateUs::OnDestroy() {
    // Another popup may have taken over Instance by now, and its pointer must survive this one.
    if (Instance == this) Instance = nullptr;
}

void RateUs::Bind() {
    if (_bound) return;
    _bound.value = true;
    titleText = Widgets::Find<Text>(transform(), "Content/Title");
    rateText = Widgets::Find<Text>(transform(), "Content/Rate/Text");
    NoThanks = Widgets::Find<Text>(transform(), "Content/NoThanks");
}

void RateUs::Start() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(NoThanks, Widgets::Localised(c.loc_no_thanks));
    Widgets::SetText(rateText, Widgets::Localised(c.loc_rate_us));
    Widgets::SetText(titleText, Widgets::Localised(c.loc_like_the_game));
}

std::string RateUs::StorePageUrl() {
    // Trailing slashes are dropped so that the join below has exactly one.
    std::string address = Setting("store/address", "https://store.example.com");
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + "/store/apps/details?id=" + PercentEncoded(Setting("store/packageId", "com.pourline.game"));
}

void RateUs::Show() {
    Bind();
    Widgets::OpenPopup(this);
    if (NoThanks) {
        // Starts invisible, waits 1 and then fades in over 1, so the refusal is fully visible at
        // 2.
        NoThanks->color = {1, 1, 1, 0};
        Widgets::ColorTo(NoThanks, {1, 1, 1, 1}, 1).SetDelay(1);
    }
}

void RateUs::OnRate() {
    Hide();
    // The callback captures nothing, as StorePageUrl is static, so it does not depend on the popup
    // just hidden.
    Tween::DelayedCall(0.1f, [] {
        std::string error;
        if (!Links::Open(StorePageUrl(), &error)) Log::Warning("{}", error);
    });
}

void RateUs::Hide() { gameObject()->SetActive(false); }
