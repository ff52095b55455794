/*
 * Estimates how forgiving a level is by playing made-up strokes and nudged copies of a known
 * solution, and counting the wins. Measure drives it: a one-frame run collects points in the
 * level, those points become a seeded list of attempts, and each attempt is played in a run of its
 * own. One random generator serves the whole list, so an added or removed draw changes the
 * attempts after it. Missing taps or flies end the measurement before sampling, because the
 * sampler picks from both lists without checking them.
 */
#include "app/DifficultySampler.h"
#include <algorithm>
#include <cmath>
#include <random>
#include "app/LevelRun.h"
#include "app/LevelValidation.h"
#include "fluid/PointEmitter.h"
#include "level/Crystal.h"
#include "level/Fly.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/Star.h"
#include "level/Switch.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "rendering/LevelShape.h"

namespace {
// Applied to x and y separately, so a point can move about 28 units along a diagonal.
constexpr float kAnchorSpread = 20;
// The minimum is sought by drawing again and can be missed after many tries; the maximum is
// enforced by cutting the stroke short.
constexpr float kMinLength = 60;
constexpr float kMaxLength = 260;
constexpr float kMaxBow = 0.25f;
// Wall ends closer than this to a wall end of another wall make a gap a player may aim at.
constexpr float kGapWidth = 150;
// Frames between the release of the first stroke of a pair and the press of the second.
constexpr int kPairPause = 30;

template <class T> void AddPositions(std::vector<Vec2>& out) {
    for (T* item : GameObject::FindObjectsOfType<T>(false)) out.push_back(item->transform()->position().xy());
}

// The 32-bit FNV-1a hash, written out because std::hash may differ between standard libraries. The
// multiplication is meant to wrap, which unsigned arithmetic defines, and unsigned char keeps
// bytes above 127 from turning negative.
uint32_t SeedOf(const std::string& level) {
    uint32_t h = 2166136261u;
    for (unsigned char c : level) h = (h ^ c) * 16777619u;
    return h;
}

/// A stroke from `from` towards `to`, no longer than kMaxLength, bowed sideways by `bow` of its length.
LevelSolution::Stroke Stroke(Vec2 from, Vec2 to, float bow, int firstFrame) {
    Vec2 along = to - from;
    float length = along.magnitude();
    // A target 520 units away is pulled back to half the distance, 260. The vector is computed
    // again so that the bow follows the shortened length.
    if (length > kMaxLength) {
        to = from + along * (kMaxLength / length);
        along = to - from;
        length = kMaxLength;
    }
    const Vec2 side = Vec2{-along.y, along.x} * bow;
    // At least one step, or a stroke whose ends coincide would divide by zero below.
    const int steps = std::max(1, (int)std::ceil(length / LevelValidation::kPointSpacing));
    LevelSolution::Stroke stroke;
    for (int i = 0; i <= steps; ++i) {
        const float t = (float)i / (float)steps;
        // The factor 4t(1 - t) is 0 at both ends and 1 in the middle, so the bow leaves the ends
        // in place. A 200 unit stroke with bow 0.25 passes 50 units to the side of its midpoint.
        const Vec2 p = from + along * t + side * (4 * t * (1 - t));
        stroke.points.push_back({{LevelSolution::OnFileGrid(p.x), LevelSolution::OnFileGrid(p.y)}, firstFrame + i});
    }
    return stroke;
}
} // namespace

DifficultySampler::Anchors DifficultySampler::ReadAnchors(const std::string& level, std::string& error) {
    Anchors anchors;
    LevelRun::Options probe;
    probe.level = level;
    probe.frames = 1;
    // The points are gathered inside the run's callback and tested right after Run, so the
    // callback has to fire before Run returns.
    probe.atEnd = [&] {
        for (PointEmitter* tap : GameObject::FindObjectsOfType<PointEmitter>(false))
            anchors.taps.push_back(tap->PourPoint() + tap->PourDirection() * LevelValidation::kBelowNozzle);
        // Attempts picks points by index, so the order of these calls is part of what makes a
        // sample repeatable.
        AddPositions<Star>(anchors.otherStarts);
        AddPositions<Key>(anchors.otherStarts);
        AddPositions<Crystal>(anchors.otherStarts);
        AddPositions<HiddenCoin>(anchors.otherStarts);
        AddPositions<Switch>(anchors.otherStarts);
        AddPositions<Fly>(anchors.flies);
        // Each wall's leftmost, rightmost and highest points: where a player hooks a stroke on.
        std::vector<std::pair<const GameObject*, Vec2>> wallEnds;
        for (LevelShape* wall : GameObject::FindObjectsOfType<LevelShape>(false)) {
            const auto* polygon = wall->GetComponent<PolygonCollider2D>();
            if (!polygon) continue;
            for (int p = 0; p < polygon->pathCount(); ++p) {
                const std::vector<Vec2>& path = polygon->GetPath(p);
                // An empty path has no extremes, and the iterators dereferenced below would point
                // past its end.
                if (path.empty()) continue;
                // Corners are compared in world space, since a rotated wall's highest corner need
                // not be the highest in its own coordinates.
                auto world = [&](Vec2 v) { return wall->transform()->TransformPoint(Vec3(v)).xy(); };
                std::vector<Vec2> points;
                for (Vec2 v : path) points.push_back(world(v));
                const auto byX = std::minmax_element(points.begin(), points.end(),
                                                     [](Vec2 a, Vec2 b) { return a.x < b.x; });
                const auto top = std::max_element(points.begin(), points.end(),
                                                  [](Vec2 a, Vec2 b) { return a.y < b.y; });
                // One corner can be entered twice: in a triangle (0,10), (10,0), (5,0) the first
                // is both leftmost and highest, which doubles its chance of being picked.
                for (Vec2 end : {*byX.first, *byX.second, *top}) wallEnds.push_back({wall->gameObject(), end});
            }
        }
        for (const auto& [wall, end] : wallEnds) {
            anchors.otherStarts.push_back(end);
            anchors.otherEnds.push_back(end);
        }
        // Only ends of different wall objects form a gap. Ends at (0,0) and (100,0) add the aim
        // point (50,0); ends exactly 150 apart add none.
        for (size_t i = 0; i < wallEnds.size(); ++i)
            for (size_t j = i + 1; j < wallEnds.size(); ++j)
                if (wallEnds[i].first != wallEnds[j].first &&
                    Vec2::Distance(wallEnds[i].second, wallEnds[j].second) < kGapWidth)
                    anchors.otherEnds.push_back((wallEnds[i].second + wallEnds[j].second) * 0.5f);
    };
    const LevelRun::Result loaded = LevelRun::Run(probe);
    // On success error is left as it was, so the caller has to pass in an empty string.
    if (!loaded.loaded) error = loaded.error;
    else if (anchors.taps.empty() || anchors.flies.empty()) error = "the level has no tap or no fly";
    return anchors;
}

std::vector<LevelSolution> DifficultySampler::Attempts(const std::string& level, const Anchors& anchors,
                                                       const LevelSolution& solution) {
    std::mt19937 rng(SeedOf(level));
    std::uniform_real_distribution<float> spread(-kAnchorSpread, kAnchorSpread), bow(-kMaxBow, kMaxBow);
    auto pick = [&](const std::vector<Vec2>& main, const std::vector<Vec2>& others) {
        // With no other points the main list is used without a coin toss. The chosen list must not
        // be empty, or size() - 1 would wrap round.
        const std::vector<Vec2>& from = others.empty() || std::bernoulli_distribution(0.5)(rng) ? main : others;
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)] + Vec2{spread(rng), spread(rng)};
    };
    auto stroke = [&](int firstFrame) {
        // A player's stroke has some length: an end too near the start is drawn again.
        for (int attempt = 0;; ++attempt) {
            const Vec2 from = pick(anchors.taps, anchors.otherStarts), to = pick(anchors.flies, anchors.otherEnds);
            // After 16 redraws the next pair is accepted however short it is, so a level whose
            // points lie close together can't loop forever.
            if (Vec2::Distance(from, to) >= kMinLength || attempt >= 16) return Stroke(from, to, bow(rng), firstFrame);
        }
    };
    const int firstFrame = solution.strokes.empty() || solution.strokes[0].points.empty()
                               ? 30
                               : solution.strokes[0].points[0].frame;
    std::vector<LevelSolution> attempts;
    for (int i = 0; i < kSingleStrokes + kStrokePairs; ++i) {
        LevelSolution attempt;
        attempt.level = level;
        attempt.frames = solution.frames;
        attempt.strokes.push_back(stroke(firstFrame));
        // The first 40 attempts have one stroke and the last 20 have two. If the first stroke ends
        // on frame 50, the second starts on frame 80, which keeps the frames increasing.
        if (i >= kSingleStrokes)
            attempt.strokes.push_back(stroke(attempt.strokes[0].points.back().frame + kPairPause));
        attempts.push_back(std::move(attempt));
    }
    return attempts;
}

DifficultySampler::Report DifficultySampler::Measure(const std::string& level, const LevelSolution& solution) {
    Report report;
    const Anchors anchors = ReadAnchors(level, report.error);
    // Attempts stays 0 here and openness() then returns 0, the same as for a level nobody wins, so
    // callers must read error first.
    if (!report.error.empty()) return report;
    auto wins = [&](const LevelSolution& attempt) {
        LevelRun::Options options;
        options.level = level;
        options.solution = &attempt;
        options.frames = attempt.frames;
        return LevelRun::Run(options).completed;
    };
    for (const LevelSolution& attempt : Attempts(level, anchors, solution)) {
        if (wins(attempt)) {
            ++report.wins;
            // The count is raised only after this line, so it still serves as the attempt's place
            // in the sample, starting from 0.
            report.winning.emplace_back(report.attempts, attempt);
        }
        ++report.attempts;
    }
    for (int k = 1; k <= kNudges; ++k) report.nudgedWins += wins(LevelValidation::Jittered(solution, k)) ? 1 : 0;
    return report;
}
