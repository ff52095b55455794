#include "platform/kit/LocalKit.h"
#include <algorithm>
#include <cassert>
#include "platform/kit/AdvertCard.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/system/Files.h"
#include "platform/system/JsonText.h"

namespace {
/// The document's "game_settings" object; an empty object (and a log line at `level`) when the file is
/// unusable.
nlohmann::json ReadGameSettings(const std::string& path, LogLevel level) {
    std::string text, error;
    nlohmann::json doc;
    if (Files::ReadAll(path, text, &error, Files::kMaxSettingsBytes) && JsonText::Parse(text, path, doc, &error)) {
        auto it = doc.find("game_settings");
        if (doc.is_object() && it != doc.end() && it->is_object()) return *it;
        error = path + ": no \"game_settings\" object";
    }
    Log::Write(level, "kit: " + error + "; the tuning values keep their defaults");
    return nlohmann::json::object();
}

/// Levels this install completed in earlier runs, from the kit's state file; 0 when there is none.
int ReadLevelsCompleted(const std::string& path) {
    std::string text;
    if (path.empty() || !Files::Exists(path) || !Files::ReadAll(path, text)) return 0;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto it = doc.is_object() ? doc.find("levels_completed") : doc.end();
    if (it == doc.end() || !it->is_number_integer() || it->get<int64_t>() < 0) {
        Log::Warning("kit: {}: no \"levels_completed\" count; counting the install's levels from 0", path);
        return 0;
    }
    return (int)std::min<int64_t>(it->get<int64_t>(), 1000000);
}

double Now() { return Time::realtimeSinceStartup; }
} // namespace

LocalKit::LocalKit(Paths paths, const KitSettings& settings)
    : _paths(std::move(paths)),
      _pacing(std::make_shared<InterstitialPacing>(settings.pacing, ReadLevelsCompleted(_paths.state))),
      _freeLevels(settings.pacing.freeLevels),
      _rewardedGranted(settings.rewardedGranted),
      _customRatingPrompt(settings.customRatingPrompt) {}

void LocalKit::Start(const KitConfig& config) {
    _started = true;
    _startTime = Time::time;
    // The shipped document is part of the build: damage there is an error. The override in the data
    // folder is a player's machine's business: a warning, and the shipped values hold.
    _gameSettings = ReadGameSettings(_paths.remoteConfig, LogLevel::Error);
    if (Files::Exists(_paths.remoteConfigOverride)) {
        nlohmann::json local = ReadGameSettings(_paths.remoteConfigOverride, LogLevel::Warning);
        for (const auto& member : local.items()) _gameSettings[member.key()] = member.value();
    }
    std::string text, error;
    if (Files::ReadAll(_paths.localisation, text, &error)) {
        if (!JsonText::Parse(text, _paths.localisation, _texts, &error)) _texts = nullptr;
        if (!_texts.is_object()) {
            Log::Error("kit: {}; texts fall back to their keys",
                       error.empty() ? _paths.localisation + " is not a JSON object" : error);
            _texts = nlohmann::json::object();
        }
    } else {
        Log::Error("kit: {}; texts fall back to their keys", error);
    }
    // The keys are secrets: say only whether they are there.
    Log::Debug("kit: starting (app key {}, attribution key {})", config.appKey.empty() ? "missing" : "set",
              config.attributionApiKey.empty() ? "missing" : "set");
}

float LocalKit::InitializationProgress() const {
    if (!_started) return 0;
    // Half of kInitSeconds after Start gives 0.5. The clamp holds the result at exactly 1
    // afterwards, which IsInitialized relies on.
    return std::clamp((Time::time - _startTime) / kInitSeconds, 0.0f, 1.0f);
}

bool LocalKit::IsInitialized() const { return InitializationProgress() >= 1.0f; }

void LocalKit::ShowBanner() {
    if (!_onScreen) {
        Log::Info("kit: banner (not shown)");
        return;
    }
    // One strip at a time; it goes with its scene, and the next call puts it back.
    if (AdvertCard::banner()) return;
    AdvertCard::Show(AdvertCard::Kind::Banner, "banner");
    Log::Info("kit: banner shown");
}

bool LocalKit::ShowInterstitial(const std::string& place) {
    if (!_pacing->Request(Now())) {
        Log::Debug("kit: interstitial \"{}\" held back: {}", place, _pacing->refusal());
        return false;
    }
    if (!_onScreen) {
        Log::Info("kit: interstitial \"{}\" (not shown)", place);
        return false;
    }
    AdvertCard::Show(AdvertCard::Kind::Interstitial, place);
    Log::Info("kit: interstitial \"{}\" shown", place);
    return true;
}

void LocalKit::ShowRewarded(const std::string& place, std::function<void(bool)> onClosed) {
    if (_onScreen) {
        Log::Info("kit: rewarded \"{}\" shown", place);
        AdvertCard::Show(AdvertCard::Kind::Rewarded, place, [pacing = std::weak_ptr(_pacing), place, onClosed = std::move(onClosed)](bool rewarded) {
            Log::Info("kit: rewarded \"{}\" {}", place, rewarded ? "granted" : "declined");
            if (auto p = pacing.lock()) p->RewardedClosed(Now());
            if (onClosed) onClosed(rewarded);
        });
        return;
    }
    Log::Info("kit: rewarded \"{}\" (not shown, {})", place, _rewardedGranted ? "granted" : "declined");
    _pacing->RewardedClosed(Now());
    _pending.push_back({Time::frameCount, _rewardedGranted, std::move(onClosed)});
}

// A request made in frame 10 is passed over by a Tick in frame 10 and answered by one in frame 11.
void LocalKit::Tick() {
    // Answers may ask for further adverts; those wait for a later frame in their turn.
    std::vector<PendingReward> due;
    // The stable partition keeps answers in the order they were requested. Due entries leave
    // _pending before any callback runs, because a callback may call ShowRewarded and grow that
    // vector.
    auto later = std::stable_partition(_pending.begin(), _pending.end(), [](const PendingReward& p) { return p.frame < Time::frameCount; });
    due.assign(std::make_move_iterator(_pending.begin()), std::make_move_iterator(later));
    _pending.erase(_pending.begin(), later);
    for (PendingReward& p : due)
        if (p.onClosed) p.onClosed(p.rewarded);
}

void LocalKit::LevelStarted(int level) {
    Log::Info("kit: level {} started", level);
    _pacing->LevelStarted(Now());
}

void LocalKit::LevelCompleted(int level, int score) {
    Log::Info("kit: level {} completed, score {}", level, score);
    _pacing->LevelCompleted();
    RememberLevelsCompleted();
}

void LocalKit::LevelFailed(int level, int score) {
    Log::Info("kit: level {} failed, score {}", level, score);
    _pacing->LevelFailed();
}

void LocalKit::RememberLevelsCompleted() {
    // Only the first levels of an install matter to the pacing; past them the file stays as it is.
    if (_paths.state.empty() || _pacing->levelsCompleted() > _freeLevels) return;
    std::string error;
    if (!Files::WriteAll(_paths.state, nlohmann::json{{"levels_completed", _pacing->levelsCompleted()}}.dump() + "\n", &error))
        Log::Warning("kit: {}", error);
}

bool LocalKit::CustomRatingPromptRequest() {
    // A store lets an app show its rating prompt only now and then; the stand-in allows it once a run, so the
    // other level ends still show their advert.
    if (!_customRatingPrompt || _ratingPromptGranted) return false;
    _ratingPromptGranted = true;
    return true;
}

void LocalKit::SetConsent(bool given) {
    _consent = given;
    Log::Info("kit: data-protection consent {}", given ? "given" : "withdrawn");
}

std::string LocalKit::LocalizedText(const std::string& key, const std::vector<std::string>& values) const {
    assert(values.size() <= 5 && "the kit fills at most five values");
    auto it = _texts.find(key);
    // A missing or non-string entry shows its key instead.
    std::string text = it != _texts.end() && it->is_string() ? it->get<std::string>() : key;
    for (size_t i = 0; i < values.size() && i < 5; ++i) {
        // Doubled braces are literal, so index 0 gives the mark {0}. "Level {0} of {1}" with 3 and
        // 10 becomes "Level 3 of 10".
        const std::string mark = fmt::format("{{{}}}", i);
        // The search resumes after the inserted value; otherwise a value containing its own mark
        // would be replaced forever.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// The views passed in are left untouched.
void LocalKit::CrossPromotionShow(const CrossPromoViews&) { Log::Info("kit: no cross-promotion available"); }
void LocalKit::CrossPromotionClick() { Log::Info("kit: cross-promotion click ignored (none shown)"); }
