#pragma once
#include <string>
#include <utility>
#include <vector>
#include "level/LevelSolution.h"
#include "platform/runtime/MathTypes.h"

/// Measures how open a level is: plays a fixed sample of plausible attempts, the strokes a player who has
/// just looked at the level might draw, and reports the share that wins (its openness: 1 is trivial, 0 a
/// level that only the right idea solves), beside the share of nudged solutions that still win (its
/// fairness). The sample depends only on the level's pieces and its name, so it is the same on every run
/// and machine.
///
/// The sampler: strokes start near the places a player starts from (just below a tap's nozzle half the
/// time, else the ends of the walls and the items) and head for the places a player aims at (a fly half the
/// time, else the gaps between walls and the ends of walls), each point moved by up to 20 units, straight or bowed by up to a quarter of its
/// length, between 60 and 260 units long (a stroke aimed further stops short), drawn at one point every
/// 8 units a frame from the frame the solution's first stroke starts. Two thirds of the attempts are one
/// stroke, a third are two strokes, the second drawn half a second after the first.
class DifficultySampler {
public:
    static constexpr int kSingleStrokes = 40;
    static constexpr int kStrokePairs = 20;
    /// Nudged solutions played for fairness (the same variants as `validate-levels --jitter`).
    static constexpr int kNudges = 6;

    /// Where a player's strokes start and end, in world units. Half the strokes start under a tap and half
    /// aim at a fly, the others at the rest.
    struct Anchors {
        std::vector<Vec2> taps, otherStarts;
        std::vector<Vec2> flies, otherEnds;
    };
    struct Report {
        int attempts = 0;
        int wins = 0;
        int nudgedWins = 0;
        /// The attempts that won, by their place in the sample, for a designer to replay.
        std::vector<std::pair<int, LevelSolution>> winning;
        /// Why the level could not be measured; empty when it was.
        std::string error;
        double openness() const { return attempts ? (double)wins / attempts : 0; }
    };

    /// Loads the level for one frame and reads its taps, walls, items and flies.
    static Anchors ReadAnchors(const std::string& level, std::string& error);
    /// The sample for a level: the same anchors and name give the same attempts.
    static std::vector<LevelSolution> Attempts(const std::string& level, const Anchors& anchors,
                                               const LevelSolution& solution);
    /// Plays the sample and the nudged solutions.
    static Report Measure(const std::string& level, const LevelSolution& solution);
};
