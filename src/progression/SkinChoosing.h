#pragma once
#include <vector>

/// The customise screen's choosing animation as a plan: the highlight hops between the locked cells,
/// slowing down, settles on the chosen cell and blinks. The screen plays the steps in order.
class SkinChoosing {
public:
    static constexpr int kHops = 15;

    struct Step {
        int cell = 0;        ///< index into the cells the plan was made for
        bool highlight = false;
        float seconds = 0;   ///< wait after setting the highlight
    };
    struct Plan {
        int chosen = -1;     ///< −1 when there was no cell
        std::vector<Step> steps;
    };

    /// `cells` locked cells; `preferred` is the index of the cell that must win (the advert skin one view
    /// from unlocking), or −1. With one cell there is no animation. Hops draw from the engine's random stream
    /// and never land twice in a row on the same cell.
    static Plan Make(int cells, int preferred);
};
