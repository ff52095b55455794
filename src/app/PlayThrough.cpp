/*
 * Plays the whole game from the frame poll: each Poll notices a freshly loaded level or a win,
 * answers at most one screen, and then lets the recorded strokes of the level run. OnLevelLoaded
 * fetches the solution and clears _won; a win or a skip sets it again, which stops the strokes and
 * the skip test until the next load. _quietFrames sets the pace: Choose is asked after half a
 * second without an event, and the same counter reveals a stall. Finish saves the progress and
 * quits the app, and Summary joins the saved progress with the tallies kept on the way.
 */
#include "app/PlayThrough.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include "app/GameFlow.h"
#include "app/LevelRun.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/LevelManager.h"
#include "level/LevelUI.h"
#include "level/SolutionPlayer.h"
#include "platform/kit/AdvertCard.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "screens/ChestItem.h"
#include "screens/ChestRoom.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/LevelCompleted.h"
#include "screens/NewSkinPopup.h"
#include "screens/RateUs.h"

namespace {
// A player reads a screen for half a second before answering it.
constexpr int kReadingFrames = 30;
// A solution that has not won this long after its budget will not: the level is skipped.
constexpr int kGraceFrames = 600;
// Nothing loaded, won or chosen for a minute: the run has stalled on something it cannot answer.
constexpr int kStallFrames = 60 * 60;

// Null counts as not showing, so callers can pass a screen's Instance or a button pointer without
// testing it first.
bool Showing(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Seconds on the steady clock, which a change of the system time does not disturb; good for
// differences, not for a time of day.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A banner is passed over, because it would otherwise hold back the skip in Poll and be taken by
// Choose for an advert to close.
AdvertCard* AdvertUp() {
    for (AdvertCard* card : GameObject::FindObjectsOfType<AdvertCard>())
        if (card->kind() != AdvertCard::Kind::Banner) return card;
    return nullptr;
}

int KeysHeld() { return UserProgress::Instance().KeysCount(); }
} // namespace

PlayThrough::PlayThrough() : _startSeconds(Now()) {}
PlayThrough::~PlayThrough() = default;

void PlayThrough::Poll(int frame) {
    if (_finished) return;
    ++_frames;
    ++_quietFrames;
    Game* game = Game::Instance;
    // A load is recognised by the counter and not by the level's name, so the same level loaded
    // again is noticed too. Since _loads starts at -1, even a counter of 0 counts as new.
    if (game && game->loadsFinished() != _loads && game->CurrentState != GameState::LevelIsLoading) {
        _loads = game->loadsFinished();
        // This can end the run, and then nothing more may be played or pressed in this frame.
        OnLevelLoaded(game->CurrentLevelInfo.name);
        if (_finished) return;
    }
    // The completed state lasts for many frames; _won makes the win count once, and keeps a
    // skipped level from being counted as won.
    if (game && !_won && game->CurrentState == GameState::LevelCompleted) OnLevelWon();
    // When Choose finds nothing to answer the counter runs on, so it is asked again every frame
    // until a control becomes usable or the stall limit is passed.
    if (_quietFrames >= kReadingFrames && Choose()) _quietFrames = 0;
    if (!game || game->CurrentState == GameState::LevelIsLoading) return;
    // As in level runs, the level starts on its first frame, so the strokes meet what they were drawn on.
    game->BeginPlay();
    if (_player && !_won) _player->Poll(frame);
    // Without a solution the budget is 0, so the skip is due from level frame 601; with a budget
    // of 900 it is due from frame 1501.
    const int budget = _player ? _solution.frames : 0;
    if (!_won && game->levelFrame() > budget + kGraceFrames && HUD::Instance && HUD::Instance->levelUI &&
        !AdvertUp()) {
        _skipped.push_back(_level);
        // A skipped level is entered here as well, so that it does not keep the end of the
        // catalogue from being recognised; Summary subtracts it again.
        _completed.insert(_level);
        std::printf("  %-14s not won by its solution: skipped\n", _level.c_str());
        HUD::Instance->levelUI->OnSkipLevel();
        _won = true;  // the skip's advert and the next level follow
        _quietFrames = 0;
    }
    // 3600 quiet frames at 60 a second, which the message gives as 60 s. The text passed to Finish
    // also turns the exit status to 1.
    if (_quietFrames > kStallFrames) {
        Finish(fmt::format("nothing happened for {} s on level {} (state {}, level frame {}{})", kStallFrames / 60, _level,
                           GameStateName(game->CurrentState), game->levelFrame(),
                           GameFlow::LevelCovered() ? ", under a screen it cannot answer" : ""));
    }
}

void PlayThrough::OnLevelLoaded(const std::string& name) {
    _quietFrames = 0;
    // The catalogue starts again from the first level once the last is done: the whole game has been played.
    bool allDone = true;
    // Levels without a file are left out, since they could not be played and the run would never
    // count as done.
    for (const std::string& level : LevelManager::Levels())
        if (LevelRun::HasLevelFile(level) && !_completed.count(level)) allDone = false;
    // Meeting a level that was already won or skipped ends the run too, instead of playing it a
    // second time.
    if (allDone || _completed.count(name)) {
        Finish();
        return;
    }
    _level = name;
    _won = false;
    ++_levelsPlayed;
    std::string error;
    const bool loaded = LevelSolution::Load(LevelSolution::PathFor(name), _solution, error);
    // A null player tells Poll that there are no strokes to draw and that the budget is 0.
    _player = loaded ? std::make_unique<SolutionPlayer>(_solution) : nullptr;
    if (!loaded) _solution = {};
}

void PlayThrough::OnLevelWon() {
    _won = true;
    _quietFrames = 0;
    _completed.insert(_level);
    const Game& game = *Game::Instance;
    const LevelInfo& info = game.CurrentLevelInfo;
    // The first flag set decides the word: a level marked both quest and key is printed as
    // "quest".
    const char* kind = info.QuestLevel ? "quest" : info.GiftLevel ? "gift" : info.CoinsLevel ? "coins" : info.KeyLevel ? "keys" : "plain";
    std::printf("%3d %-14s won at frame %-4d %-6s coins %d, keys %d\n", info.numberInGame, _level.c_str(),
                game.levelFrame(), kind, UserProgress::Instance().Coins(), KeysHeld());
    // Flushed for each level, so that progress appears at once even when the output goes to a pipe
    // or a file.
    std::fflush(stdout);
}

// A refusal returns false and lets Choose go on to the next control. A button is noted before its
// click, and stays refused until Choose finds the level-complete screen gone.
bool PlayThrough::Press(Button* button) {
    if (!Showing(button) || !button->interactable() || button->dimmed() || _pressedThisShowing.count(button))
        return false;
    _pressedThisShowing.insert(button);
    Log::Debug("play-through: {} pressed on level {}", button->gameObject()->name, _level);
    button->Click();
    return true;
}

// Screens are tested from the top down and the first one showing takes the turn, so nothing
// beneath an advert or a pop-up is pressed. At most one control is answered per call.
bool PlayThrough::Choose() {
    if (AdvertCard* card = AdvertUp()) {
        const bool rewarded = card->kind() == AdvertCard::Kind::Rewarded;
        // An advert that cannot be closed yet blocks every other choice; the elapsed time needed
        // depends on its kind.
        if (card->elapsed() < (rewarded ? AdvertCard::kRewardedCountdown : AdvertCard::kInterstitialCloseAfter))
            return false;
        ++(rewarded ? _rewarded : _interstitials);
        card->Close();
        return true;
    }
    if (Showing(NewSkinPopup::Instance)) {
        NewSkinPopup::Instance->OnOk();
        return true;
    }
    if (Showing(DailySkins::Instance)) {
        ++_dailySkins;
        DailySkins::Instance->OnCollect();
        return true;
    }
    if (Showing(RateUs::Instance)) {
        ++_ratingPrompts;
        RateUs::Instance->OnNoThanks();
        return true;
    }
    // The customise screen opens over the level-complete screen to make a skin offer on its own; once the
    // offer's advert and pop-up are answered, back goes on to the next level.
    if (Showing(CustomizeScreen::Instance)) {
        CustomizeScreen::Instance->OnBack();
        return true;
    }
    if (ChestRoom* room = ChestRoom::Instance; Showing(room)) {
        const std::vector<ChestItem*> chests = room->chests();
        // Recounted on each turn in the room, so the turn that leaves it has the latest figure.
        // The value then stays until the next visit begins.
        _chestsThisVisit = (int)std::count_if(chests.begin(), chests.end(), [](const ChestItem* c) { return c->Collected; });
        // One chest is opened per turn while keys are held. With no key left, or no chest to
        // press, the exits below are tried.
        if (KeysHeld() > 0) {
            for (ChestItem* chest : chests) {
                Button* button = chest->GetComponent<Button>();
                if (chest->Collected || !Showing(button) || !button->interactable()) continue;
                button->Click();
                return true;
            }
        }
        if (Showing(room->nextButton) && room->nextButton->interactable()) {
            room->nextButton->Click();
            return true;
        }
        if (!_keysAskedThisVisit && Showing(room->getKeysButton) && room->getKeysButton->interactable()) {
            // Without this flag a room that goes on offering keys would be answered with the same
            // button again and again.
            _keysAskedThisVisit = true;
            room->getKeysButton->Click();
            return true;
        }
        if (Showing(room->noThanksText) && room->noThanksText->interactable()) {
            room->noThanksText->Click();
            return true;
        }
        return false;
    }
    LevelCompleted* screen = LevelCompleted::Instance;
    if (!Showing(screen)) {
        // The next showing starts with every control unpressed. A visit to the chest room returns
        // further up and leaves the set as it is.
        _pressedThisShowing.clear();
        return false;
    }
    if (Press(screen->OpenButton)) {
        ++_gifts;
        return true;
    }
    if (Press(screen->CollectButton)) return true;
    if (Press(screen->chestRoomButton)) {
        ++_chestRooms;
        // The previous visit is added to the total when a new one starts. With visits of 3 and
        // then 6 chests, the second press adds 3, and Summary adds the 6 still held in
        // _chestsThisVisit.
        _chestsOpened += _chestsThisVisit;
        _chestsThisVisit = 0;
        _keysAskedThisVisit = false;
        return true;
    }
    if (screen->Claimx5Coins && Press(screen->Claimx5Coins->GetComponentInChildren<Button>())) {
        ++_x5Claims;
        return true;
    }
    // Coins in hand buy a skin before an advert is asked for one.
    if (Press(screen->BuyCoinsNewSkin) || Press(screen->WinNewSkin)) {
        ++_skinOffers;
        return true;
    }
    // The next control stays pressable; only a pressed one that left the screen up is pressed again.
    if (Showing(screen->NextButton) && screen->NextButton->interactable()) {
        screen->NextButton->Click();
        return true;
    }
    return false;
}

// _finished and _stall must be set before succeeded() is asked, since it reads both for the exit
// status.
void PlayThrough::Finish(const std::string& stall) {
    _finished = true;
    _stall = stall;
    UserProgress::Instance().SaveToDisk();
    App::Instance().Quit(succeeded() ? 0 : 1);
}

std::string PlayThrough::Summary() const {
    int levels = 0, completed = 0, skins = 0, allSkins = 0;
    for (const std::string& level : LevelManager::Levels()) {
        if (!LevelRun::HasLevelFile(level)) continue;
        ++levels;
        if (UserProgress::Instance().GetInt(LevelManager::GetLevelCompletedKey(level), 0) > 0) ++completed;
    }
    for (const Skin* skin : SkinsManager::Instance().AllSkins()) {
        ++allSkins;
        if (skin->Unlocked) ++skins;
    }
    // Each skipped level is in both containers, so the difference is the number won: 57 completed
    // with 2 skipped gives 55.
    std::string s = fmt::format("play-through: {} of {} levels completed in the progress file ({} won by their solutions, {} "
                                "skipped), {} coins, {} of {} skins, {} keys held\n",
                                completed, levels, _completed.size() - _skipped.size(), _skipped.size(),
                                UserProgress::Instance().Coins(), skins, allSkins, KeysHeld());
    s += fmt::format("  on the way: {} chest room visits ({} chests opened), {} gifts opened, {} five-fold coin claims, {} "
                     "skin offers pressed, {} daily skins, {} rating prompts, {} interstitial and {} rewarded adverts\n",
                     _chestRooms, _chestsOpened + _chestsThisVisit, _gifts, _x5Claims, _skinOffers, _dailySkins, _ratingPrompts, _interstitials,
                     _rewarded);
    // Game time takes 60 frames for a second, so 36000 frames are 600 s; the other figure is real
    // time since construction.
    s += fmt::format("  {} frames ({:.0f} s of game time) in {:.1f} s\n", _frames, _frames / 60.0, Now() - _startSeconds);
    if (!_stall.empty()) s += "  stalled: " + _stall + "\n";
    for (const std::string& level : _skipped) s += "  skipped: " + level + " (its solution did not win it)\n";
    return s;
}
