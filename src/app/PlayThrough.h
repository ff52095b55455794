#pragma once
#include <memory>
#include <set>
#include <string>
#include "level/LevelSolution.h"
#include "platform/runtime/Input.h"

class Button;
class GameObject;
class SolutionPlayer;

/// A new player's whole game (`--play-through`): from the first level of a fresh data folder through every
/// level of the catalogue in order, each drawn with its recorded solution, and between levels the choice of
/// a player who takes every reward the screens offer: the daily skin, the gift opened, the coins five-fold,
/// a skin won or bought when one is offered, the chest room whenever three keys are held (more keys once
/// per visit), the rating prompt and the adverts closed as soon as they can be. Play begins on a level's
/// first frame, as in level runs, so every solution plays as it was recorded. Ends, and stops the app,
/// once every level with a file is completed; a level its solution does not win is skipped and reported.
class PlayThrough : public InputSource {
public:
    PlayThrough();
    ~PlayThrough() override;

    void Poll(int frame) override;

    bool finished() const { return _finished; }
    /// Every level won by its solution, and no stall.
    bool succeeded() const { return _finished && _skipped.empty() && _stall.empty(); }
    /// The end of the run: levels, coins, skins, keys and what the screens offered, several lines.
    std::string Summary() const;

private:
    void OnLevelLoaded(const std::string& name);
    void OnLevelWon();
    /// One choice on the screen on top, when it has been up long enough to be read; true when one was made.
    bool Choose();
    /// Presses a control that shows and acts, once per showing of the level-complete screen.
    bool Press(Button* button);
    void Finish(const std::string& stall = {});

    std::unique_ptr<SolutionPlayer> _player;
    /// The level's recorded solution; null player when it has none.
    LevelSolution _solution;
    std::string _level;
    int _loads = -1;
    bool _won = false;
    bool _finished = false;
    // Frames since the last choice or level event: a screen is read before it is answered, and a run
    // where nothing happens for a minute has stalled.
    int _quietFrames = 0;
    int _frames = 0;
    double _startSeconds = 0;
    // Controls already pressed on the level-complete screen now showing, and whether more keys were asked
    // for in this visit of the chest room.
    std::set<const Button*> _pressedThisShowing;
    bool _keysAskedThisVisit = false;
    // Chests of the visit now under way that are open: the room's own count, whatever was pressed.
    int _chestsThisVisit = 0;

    std::set<std::string> _completed;
    std::vector<std::string> _skipped;
    std::string _stall;
    int _levelsPlayed = 0, _chestRooms = 0, _chestsOpened = 0, _gifts = 0, _x5Claims = 0, _skinOffers = 0;
    int _interstitials = 0, _rewarded = 0, _ratingPrompts = 0, _dailySkins = 0;
};
