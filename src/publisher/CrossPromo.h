#pragma once
#include <string>
#include "platform/scene/Component.h"

/// The cross-promotion panel: the kit fills its title and call-to-action texts and plays its video.
class CrossPromo : public ComponentOf<CrossPromo> {
public:
    std::string gameTitle;
    std::string CTA;
    std::string promoVideo;  ///< the video the kit asked the panel's player to play

    /// Asks the kit to fill and play the promotion; the panel is active exactly when one is available.
    void Show();
    /// The panel's button.
    void OnPromoClick();
};
