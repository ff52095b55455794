/*
 * Builds the complete list of highlight steps up front, so the winner is known before the
 * animation starts.
 */
#include "progression/SkinChoosing.h"
#include "platform/runtime/Random.h"

SkinChoosing::Plan SkinChoosing::Make(int cells, int preferred) {
    Plan plan;
    if (cells <= 0) return plan;
    // Also protects the redraw loop below, which could never find a different cell if there were
    // only one.
    if (cells == 1) {
        plan.chosen = 0;
        return plan;
    }
    float d = 0.1f;
    int last = -1;
    for (int hop = 0; hop < kHops; ++hop) {
        int cell = Random::Rewards().Range(0, cells);
        while (cell == last) cell = Random::Rewards().Range(0, cells);
        plan.steps.push_back({cell, true, d});
        plan.steps.push_back({cell, false, 0});
        last = cell;
        d += 0.02f;
    }
    plan.chosen = last;
    // The hops wait 0.10 to 0.38 s; this extra one waits 0.40 s and is skipped when they already
    // ended on the preferred cell.
    if (preferred >= 0 && preferred < cells && preferred != last) {
        plan.chosen = preferred;
        plan.steps.push_back({preferred, true, d});
    }
    plan.steps.push_back({plan.chosen, true, 0.2f});
    for (int blink = 0; blink < 5; ++blink) {
        plan.steps.push_back({plan.chosen, false, 0.1f});
        plan.steps.push_back({plan.chosen, true, 0.1f});
    }
    plan.steps.push_back({plan.chosen, false, 0});
    return plan;
}
