// The number of regions an ordered pass is split into follows what the runs measured, and the losing
// counts are looked at again now and then, less often each time they lose again.

#include "native/SplitChooser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs `runs` passes of 1000 updates, 1 .. n regions taking perItem[n - 1] seconds per update; returns
// how many runs each count got.
std::vector<int> Runs(SplitChooser& chooser, int runs, const std::vector<double>& perItem) {
    std::vector<int> got(perItem.size(), 0);
    for (int run = 0; run < runs; ++run) {
        const int32_t regions = chooser.Regions();
        ++got[static_cast<size_t>(regions - 1)];
        chooser.Ran(regions, 1000 * perItem[static_cast<size_t>(regions - 1)], 1000);
    }
    return got;
}

TEST(SplitChooser, MeasuresEveryCountThenKeepsTheFastest) {
    SplitChooser chooser;
    chooser.SetThreads(4);
    EXPECT_EQ(chooser.Regions(), 4); // all the threads first
    const std::vector<double> twoWins = {3e-6, 1e-6, 2e-6, 2.5e-6};
    EXPECT_EQ(Runs(chooser, 4, twoWins), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(chooser.Regions(), 2);
    // The losers are retried in turn after 8 runs, then 16, 32 ... while they keep losing.
    EXPECT_EQ(Runs(chooser, 9 + 17 + 33, twoWins), (std::vector<int>{1, 56, 1, 1}));
}

TEST(SplitChooser, FollowsTheMachineWhenItChanges) {
    SplitChooser chooser;
    chooser.SetThreads(2);
    Runs(chooser, 40, {1e-6, 3e-6}); // the cores are busy: one thread wins
    EXPECT_EQ(chooser.Regions(), 1);
    // The cores come free: the next retry finds two regions faster and they stay.
    const std::vector<int> got = Runs(chooser, 100, {1e-6, 0.4e-6});
    EXPECT_GE(got[1], 100 - 32 - 100 / 8);
    EXPECT_EQ(chooser.Regions(), 2);
    // A run that took no updates tells nothing; nor does a count the chooser does not offer.
    chooser.Ran(2, 1.0, 0);
    chooser.Ran(3, 1.0, 1000);
    EXPECT_EQ(chooser.Regions(), 2);
}

// Disturbances only make runs slower: one run several times as slow as usual keeps the choice, a count
// that has really become slower loses it within some ten runs.
TEST(SplitChooser, OneSlowRunKeepsTheChoiceASlowerMachineChangesIt) {
    SplitChooser chooser;
    chooser.SetThreads(2);
    Runs(chooser, 20, {1e-6, 2e-6});
    ASSERT_EQ(chooser.Regions(), 1);
    chooser.Ran(1, 1000 * 6e-6, 1000);
    EXPECT_EQ(chooser.Regions(), 1);
    const std::vector<int> got = Runs(chooser, 12, {3e-6, 2e-6});
    EXPECT_EQ(chooser.Regions(), 2);
    EXPECT_GE(got[1], 1);
}

TEST(SplitChooser, OneThreadAlwaysRunsWhole) {
    SplitChooser chooser;
    chooser.SetThreads(1);
    EXPECT_EQ(Runs(chooser, 20, {1e-6}), (std::vector<int>{20}));
}

} // namespace
