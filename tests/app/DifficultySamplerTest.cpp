#include <gtest/gtest.h>
#include "app/DifficultySampler.h"

namespace {
// A tap high on the left, a fly low on the right and a curtain hanging between them.
DifficultySampler::Anchors Curtain() {
    DifficultySampler::Anchors a;
    a.taps = {{-100, 176}};
    a.flies = {{100, -70}};
    a.otherStarts = {{-12, 244}, {12, 244}, {0, 10}};
    a.otherEnds = a.otherStarts;
    return a;
}

LevelSolution Budget() {
    LevelSolution s;
    s.frames = 600;
    s.strokes.push_back({{{{0, 0}, 40}}});
    return s;
}
} // namespace

TEST(DifficultySamplerTest, TheSampleDependsOnlyOnTheLevelAndDrawsAtAPlayersPace) {
    const auto a = DifficultySampler::Attempts("popart_n_003", Curtain(), Budget());
    const auto b = DifficultySampler::Attempts("popart_n_003", Curtain(), Budget());
    const auto other = DifficultySampler::Attempts("popart_n_004", Curtain(), Budget());
    ASSERT_EQ(a.size(), (size_t)(DifficultySampler::kSingleStrokes + DifficultySampler::kStrokePairs));
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].strokes.size(), b[i].strokes.size());
        for (size_t k = 0; k < a[i].strokes.size(); ++k)
            for (size_t p = 0; p < a[i].strokes[k].points.size(); ++p) {
                EXPECT_EQ(a[i].strokes[k].points[p].position, b[i].strokes[k].points[p].position);
                differs = differs || other[i].strokes[k].points.size() != a[i].strokes[k].points.size() ||
                          other[i].strokes[k].points[p].position != a[i].strokes[k].points[p].position;
            }
        // Strokes start on the solution's first frame and never go back in time; a point is one frame's drag
        // from the last (8 units along the chord; a bowed stroke's ends run out sideways by as much again).
        int frame = 40;
        for (const auto& stroke : a[i].strokes)
            for (size_t p = 0; p < stroke.points.size(); ++p) {
                EXPECT_GE(stroke.points[p].frame, frame);
                frame = stroke.points[p].frame;
                const Vec2 at = stroke.points[p].position;
                EXPECT_EQ(at, (Vec2{LevelSolution::OnFileGrid(at.x), LevelSolution::OnFileGrid(at.y)}))
                    << "drawn on the grid a saved attempt replays on";
                if (p > 0) {
                    EXPECT_LE(Vec2::Distance(stroke.points[p].position, stroke.points[p - 1].position), 11.32f);
                }
            }
        EXPECT_EQ(a[i].frames, 600);
    }
    EXPECT_TRUE(differs) << "another level name draws another sample";
}
