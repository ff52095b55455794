// The choice between regions side by side and one thread follows what the runs measured, and keeps
// looking at the losing way now and then, less often each time it loses again.

#include "native/SplitChooser.h"

#include <gtest/gtest.h>

namespace {

// Runs `runs` passes of 1000 updates, each way taking the given seconds per update; returns how many split.
int SplitRuns(SplitChooser& chooser, int runs, double wholePerItem, double splitPerItem) {
    int split = 0;
    for (int run = 0; run < runs; ++run) {
        const bool s = chooser.Split();
        split += s ? 1 : 0;
        chooser.Ran(s, 1000 * (s ? splitPerItem : wholePerItem), 1000);
    }
    return split;
}

TEST(SplitChooser, TriesBothWaysThenKeepsTheFaster) {
    SplitChooser chooser;
    EXPECT_TRUE(chooser.Split());
    chooser.Ran(true, 2e-3, 1000);
    EXPECT_FALSE(chooser.Split()); // the whole way is measured next
    chooser.Ran(false, 1e-3, 1000);
    EXPECT_FALSE(chooser.Split());
    // Splitting lost: retried after 8 runs, then 16, 32 ... while it keeps losing.
    EXPECT_EQ(SplitRuns(chooser, 8, 1e-6, 2e-6), 1);
    EXPECT_EQ(SplitRuns(chooser, 17, 1e-6, 2e-6), 1);
    EXPECT_EQ(SplitRuns(chooser, 33, 1e-6, 2e-6), 1);
}

TEST(SplitChooser, FollowsTheMachineWhenItChanges) {
    SplitChooser chooser;
    SplitRuns(chooser, 40, 1e-6, 3e-6); // the cores are busy: one thread wins
    EXPECT_FALSE(chooser.Split());
    // The cores come free: the next retry finds the split faster and it stays.
    const int split = SplitRuns(chooser, 100, 1e-6, 0.4e-6);
    EXPECT_GE(split, 100 - 32 - 8);
    EXPECT_TRUE(chooser.Split());
    // A run that took no updates tells nothing.
    chooser.Ran(true, 1.0, 0);
    EXPECT_TRUE(chooser.Split());
}

} // namespace
