/*
 * Overlays values from a JSON object on the built-in defaults and turns comma-separated texts into
 * lists. Merge walks a table that pairs each field's name with a pointer to the member, and the
 * member's type selects the Assign overload that checks and converts the value. Assign writes only
 * after its checks pass, so a refused value leaves the field untouched. The list texts are stored
 * as they come and are parsed only when a caller asks for them.
 */
#include "publisher/OrvexGameConfig.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>
#include "platform/runtime/Log.h"

namespace {

using Field = std::variant<int OrvexGameConfig::*, float OrvexGameConfig::*, std::string OrvexGameConfig::*>;

// One row of the table: the JSON member name and the field it fills. The variant lets int, float
// and string fields share one array.
struct Named {
    const char* name;
    Field field;
};

// Makes the name and the member pointer from the same token, so the two cannot drift apart;
// renaming a field therefore also renames its JSON member.
#define POURLINE_FIELD(f) Named{#f, &OrvexGameConfig::f}
// Merge sees only the fields listed here: a field added to the struct but not to this table keeps
// its default whatever the JSON says.
const Named kFields[] = {
    POURLINE_FIELD(coins_skin_price), POURLINE_FIELD(rewarded_skin_price), POURLINE_FIELD(rewarded_skin_ad_interval),
    POURLINE_FIELD(chest_coins_min), POURLINE_FIELD(chest_coins_max), POURLINE_FIELD(skip_levels),
    POURLINE_FIELD(key_level_probability), POURLINE_FIELD(coin_level_after), POURLINE_FIELD(emulate_low_quality),
    POURLINE_FIELD(win_new_skin_probability), POURLINE_FIELD(use_hidden_coins), POURLINE_FIELD(gift_skin_probability),
    POURLINE_FIELD(gift_coins_count), POURLINE_FIELD(gift_coins_add_each_time), POURLINE_FIELD(no_thanks_delay_open_gift),
    POURLINE_FIELD(no_thanks_delay_claimx5), POURLINE_FIELD(no_thanks_delay_chestroom), POURLINE_FIELD(rewarded_skin_counts),
    POURLINE_FIELD(quest_levels), POURLINE_FIELD(gift_levels), POURLINE_FIELD(use_daily_skins),
    POURLINE_FIELD(rateus_popup_level), POURLINE_FIELD(coin_item_coins), POURLINE_FIELD(coins_level_coins),
    POURLINE_FIELD(loc_customize), POURLINE_FIELD(loc_settings), POURLINE_FIELD(loc_consent), POURLINE_FIELD(loc_vibration),
    POURLINE_FIELD(loc_level), POURLINE_FIELD(loc_unlock_random), POURLINE_FIELD(loc_open_chest_to_unlock),
    POURLINE_FIELD(loc_win_a_skin), POURLINE_FIELD(loc_free), POURLINE_FIELD(loc_new_skin_unlocked), POURLINE_FIELD(loc_ok),
    POURLINE_FIELD(loc_like_the_game), POURLINE_FIELD(loc_rate_us), POURLINE_FIELD(loc_now_open), POURLINE_FIELD(loc_chestroom),
    POURLINE_FIELD(loc_you_win), POURLINE_FIELD(loc_choose_a_chest), POURLINE_FIELD(loc_best), POURLINE_FIELD(loc_reward),
    POURLINE_FIELD(loc_get_plus_3), POURLINE_FIELD(loc_no_thanks), POURLINE_FIELD(loc_coins_collected),
    POURLINE_FIELD(loc_claimx5), POURLINE_FIELD(loc_tap_to_next_level), POURLINE_FIELD(loc_bonus_level),
    POURLINE_FIELD(loc_skip), POURLINE_FIELD(loc_win_new_skin), POURLINE_FIELD(loc_next), POURLINE_FIELD(loc_open),
    POURLINE_FIELD(loc_gift_ready), POURLINE_FIELD(loc_collect), POURLINE_FIELD(loc_quest_level),
    POURLINE_FIELD(loc_play_daily), POURLINE_FIELD(loc_daily_skins), POURLINE_FIELD(loc_day), POURLINE_FIELD(loc_levels),
    POURLINE_FIELD(loc_unlock_new_skin), POURLINE_FIELD(loc_not_enough_coins), POURLINE_FIELD(loc_every_skin_yours),
    POURLINE_FIELD(loc_unlock_random_to_get), POURLINE_FIELD(loc_watch_adverts_to_get), POURLINE_FIELD(loc_next_daily_skin),
    POURLINE_FIELD(loc_consent_text), POURLINE_FIELD(loc_give_consent), POURLINE_FIELD(loc_withdraw_consent),
    POURLINE_FIELD(loc_consent_given), POURLINE_FIELD(loc_consent_withdrawn), POURLINE_FIELD(loc_consent_not_chosen),
};
#undef POURLINE_FIELD

bool Assign(OrvexGameConfig& c, int OrvexGameConfig::*f, const nlohmann::json& v) {
    // Refuses fractions, texts and booleans; even 5.0 fails, because the JSON library holds it as
    // a floating-point number.
    if (!v.is_number_integer()) return false;
    // Signed and unsigned values are compared in their own types, as a huge unsigned value read as
    // int64_t could turn negative and pass. For example, 3000000000 exceeds 2147483647 and is
    // refused instead of wrapping.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > (uint64_t)std::numeric_limits<int>::max()
                               : v.get<int64_t>() < std::numeric_limits<int>::min() || v.get<int64_t>() > std::numeric_limits<int>::max())
        return false;
    c.*f = v.get<int>();
    return true;
}
bool Assign(OrvexGameConfig& c, float OrvexGameConfig::*f, const nlohmann::json& v) {
    // Whole numbers are welcome here, so both 3 and 2.5 pass. The range is tested as a double
    // before the cast: 1e39 is finite as a double but beyond the largest float, about 3.4e38.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
        return false;
    c.*f = (float)v.get<double>();
    return true;
}
bool Assign(OrvexGameConfig& c, std::string OrvexGameConfig::*f, const nlohmann::json& v) {
    if (!v.is_string()) return false;
    c.*f = v.get<std::string>();
    return true;
}

const char* Expected(const Field& f) {
    return std::holds_alternative<int OrvexGameConfig::*>(f) ? "an integer" : std::holds_alternative<float OrvexGameConfig::*>(f) ? "a number" : "a text";
}

} // namespace

void OrvexGameConfig::Merge(const nlohmann::json& gameSettings) {
    if (!gameSettings.is_object()) return;
    for (const Named& n : kFields) {
        auto it = gameSettings.find(n.name);
        if (it == gameSettings.end()) continue;
        // The generic lambda is instantiated for each member pointer type, so overload resolution
        // picks the matching Assign.
        bool taken = std::visit([&](auto field) { return Assign(*this, field, *it); }, n.field);
        if (!taken) Log::Warning("remote config: game_settings.{} should be {}, got {}; keeping the default", n.name, Expected(n.field), it->dump());
    }
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result always has at least one element.
std::vector<std::string> OrvexGameConfig::Split(const std::string& list) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) pieces.push_back(list.substr(start, comma - start));
    // The text after the last comma, or the whole text when there is none. After a trailing comma
    // start equals the size, which substr accepts and answers with an empty piece.
    pieces.push_back(list.substr(start));
    return pieces;
}

std::vector<int> OrvexGameConfig::RewardedSkinCounts() const {
    std::vector<int> counts;
    for (const std::string& piece : Split(rewarded_skin_counts)) {
        int n = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // The whole piece must be consumed: "4x" stops before the x, " 5" fails on its leading
        // space, and a number too large for int sets ec. Each is skipped while its neighbours are
        // kept.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) continue;
        counts.push_back(n);
    }
    if (counts.empty()) {
        Log::Warning("remote config: rewarded_skin_counts \"{}\" holds no number; using the default list", rewarded_skin_counts);
        // Calls this same method on a fresh config. It ends after one step because the built-in
        // list holds numbers; a default without any would recurse endlessly.
        return OrvexGameConfig{}.RewardedSkinCounts();
    }
    return counts;
}
