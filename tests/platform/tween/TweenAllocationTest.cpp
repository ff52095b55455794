// Counts every global allocation made while the tween system runs.
#include <memory>
#include "../AllocationCounter.h"
#include "TweenFixture.h"

namespace {
// Keeps a fixed population of tweens alive by replacing each one as it ends, as a busy menu does.
struct Churn {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<Swatch>> swatches;
    std::vector<float> values;
    long respawns = 0;

    void Spawn(int i) {
        ++respawns;
        float d = 0.05f + 0.01f * (i % 13);
        Transform* t = objects[i]->transform();
        switch (i % 5) {
        case 0: Tween::To(values[i], values[i] + 1, d).OnComplete([this, i] { Spawn(i); }); break;
        case 1: Tween::ScaleTo(t, 1.0f + (i % 3), d).SetEase(Ease::OutBack).OnComplete([this, i] { Spawn(i); }); break;
        case 2: Tween::FadeTo(swatches[i].get(), (respawns % 2) ? 0.0f : 1.0f, d).OnComplete([this, i] { Spawn(i); }); break;
        case 3: Tween::DelayedCall(d, [this, i] { Spawn(i); }); break;
        case 4:
            Tween::Sequence()
                .Append(Tween::LocalMoveTo(t, {1, 2, 0}, d))
                .Join(Tween::RotateTo(t, Vec3{0, 0, 90}, d))
                .AppendInterval(0.02f)
                .AppendCallback([this] { values[0] += 0; })
                .OnComplete([this, i] { Spawn(i); });
            break;
        }
    }
};
} // namespace

TEST_F(TweenTest, SteadyStateAllocatesNothing) {
    constexpr int n = 400;  // with sequences (4 slots each) about 2000 live slots
    Churn churn;
    for (int i = 0; i < n; ++i) {
        churn.objects.push_back(GameObject::CreateTemplate("o"));
        churn.swatches.push_back(std::make_unique<Swatch>());
    }
    churn.values.assign(n, 0);
    for (int i = 0; i < n; ++i) churn.Spawn(i);
    for (int f = 0; f < 30; ++f) Tween::Advance(1 / 60.0f);  // warm up
    long before = churn.respawns;
    AllocationWindow window;
    for (int f = 0; f < 600; ++f) Tween::Advance(1 / 60.0f);
    long allocations = window.count();
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(churn.respawns - before, 10 * n);  // tweens ended and were replaced many times meanwhile
    EXPECT_TRUE(logged.empty());
}

TEST_F(TweenTest, OnlyOversizedActionsAllocateAtCreation) {
    struct Big {
        double payload[8];
    } big{};
    long small, large;
    {
        AllocationWindow window;
        Tween::DelayedCall(1, [this] { logged.clear(); });
        small = window.count();
    }
    {
        AllocationWindow window;
        Tween::DelayedCall(1, [big] { (void)big; });
        large = window.count();
    }
    EXPECT_EQ(small, 0);
    EXPECT_EQ(large, 1);  // also shows the counter is live
}
