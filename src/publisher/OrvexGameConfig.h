#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

/// The remotely tunable values and the localisation keys, with the defaults the game ships with. Field
/// names are the member names of the remote document's "game_settings" object.
struct OrvexGameConfig {
    int coins_skin_price = 200;
    int rewarded_skin_price = 1000;
    int rewarded_skin_ad_interval = 3600;  ///< seconds
    int chest_coins_min = 10;
    int chest_coins_max = 50;
    std::string skip_levels = "level,level2";
    int key_level_probability = 60;  ///< percent
    int coin_level_after = 5;
    int emulate_low_quality = 0;
    int win_new_skin_probability = 40;  ///< percent
    int use_hidden_coins = 1;
    int gift_skin_probability = 30;  ///< percent
    int gift_coins_count = 500;
    int gift_coins_add_each_time = 50;
    float no_thanks_delay_open_gift = 3;  ///< seconds
    float no_thanks_delay_claimx5 = 3;    ///< seconds
    float no_thanks_delay_chestroom = 5;  ///< seconds
    std::string rewarded_skin_counts = "1,3,5,1,2,6,2,4,3";
    std::string quest_levels = "";
    std::string gift_levels = "";
    int use_daily_skins = 1;
    int rateus_popup_level = 1;
    /// Coins each coin item (coin or hidden coin) the liquid collects is worth.
    int coin_item_coins = 10;
    /// Coins a coins level pays besides its coin items, so that one without coin items pays too.
    int coins_level_coins = 50;

    std::string loc_customize = "loc_customize";
    std::string loc_settings = "loc_settings";
    std::string loc_consent = "loc_consent";
    std::string loc_vibration = "loc_vibration";
    std::string loc_level = "loc_level";
    std::string loc_unlock_random = "loc_unlock_random";
    std::string loc_open_chest_to_unlock = "loc_open_chest_to_unlock";
    std::string loc_win_a_skin = "loc_win_a_skin";
    std::string loc_free = "loc_free";
    std::string loc_new_skin_unlocked = "loc_new_skin_unlocked";
    std::string loc_ok = "loc_ok";
    std::string loc_like_the_game = "loc_like_the_game";
    std::string loc_rate_us = "loc_rate_us";
    std::string loc_now_open = "loc_now_open";
    std::string loc_chestroom = "loc_chestroom";
    std::string loc_you_win = "loc_you_win";
    std::string loc_choose_a_chest = "loc_choose_a_chest";
    std::string loc_best = "loc_best";
    std::string loc_reward = "loc_rewardt";
    std::string loc_get_plus_3 = "loc_get_plus_3";
    std::string loc_no_thanks = "loc_no_thanks";
    std::string loc_coins_collected = "loc_coins_collected";
    std::string loc_claimx5 = "loc_claimx5";
    std::string loc_tap_to_next_level = "loc_tap_to_next_level";
    std::string loc_bonus_level = "loc_bonus_level";
    std::string loc_skip = "loc_skip";
    std::string loc_win_new_skin = "loc_win_new_skin";
    std::string loc_next = "loc_next";
    std::string loc_open = "loc_open";
    std::string loc_gift_ready = "loc_gift_ready";
    std::string loc_collect = "loc_collect";
    std::string loc_quest_level = "loc_quest_level";
    std::string loc_play_daily = "loc_play_daily";
    std::string loc_daily_skins = "loc_daily_skins";
    std::string loc_day = "loc_day";
    std::string loc_levels = "loc_levels";
    std::string loc_unlock_new_skin = "loc_unlock_new_skin";
    std::string loc_not_enough_coins = "loc_not_enough_coins";
    std::string loc_every_skin_yours = "loc_every_skin_yours";
    std::string loc_unlock_random_to_get = "loc_unlock_random_to_get";
    std::string loc_watch_adverts_to_get = "loc_watch_adverts_to_get";
    std::string loc_next_daily_skin = "loc_next_daily_skin";
    /// The privacy-consent dialog: what is shared, the two choices and the choice in force.
    std::string loc_consent_text = "loc_consent_text";
    std::string loc_give_consent = "loc_give_consent";
    std::string loc_withdraw_consent = "loc_withdraw_consent";
    std::string loc_consent_given = "loc_consent_given";
    std::string loc_consent_withdrawn = "loc_consent_withdrawn";
    std::string loc_consent_not_chosen = "loc_consent_not_chosen";

    /// Takes every member of `gameSettings` that names a field. Unknown members are ignored; a member of the
    /// wrong type keeps the field's value and is logged.
    void Merge(const nlohmann::json& gameSettings);

    /// The level-name lists, split at every ',' with no trimming.
    std::vector<std::string> SkipLevels() const { return Split(skip_levels); }
    std::vector<std::string> QuestLevels() const { return Split(quest_levels); }
    std::vector<std::string> GiftLevels() const { return Split(gift_levels); }
    /// Adverts needed per advert skin, repeating. Pieces that are not decimal integers are skipped; when
    /// none is left the default list is used, so the catalogue never sees an empty list.
    std::vector<int> RewardedSkinCounts() const;

    static std::vector<std::string> Split(const std::string& list);
};
