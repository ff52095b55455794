/*
 * Fills the promotion panel from the kit's callbacks and passes its clicks back.
 */
#include "publisher/CrossPromo.h"
#include "platform/scene/GameObject.h"
#include "publisher/OrvexApp.h"

void CrossPromo::Show() {
    PublisherKit& kit = OrvexApp::Kit();
    // The callbacks capture this, so they must not run after the panel is gone.
    kit.CrossPromotionShow({[this](const std::string& t) { gameTitle = t; }, [this](const std::string& t) { CTA = t; },
                            [this](const std::string& v) { promoVideo = v; }});
    gameObject()->SetActive(kit.CrossPromotionAvailable());
}

void CrossPromo::OnPromoClick() { OrvexApp::Kit().CrossPromotionClick(); }
