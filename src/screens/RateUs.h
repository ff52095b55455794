#pragma once
#include <string>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Text;

/// "Do you like the game?": the rating prompt the game controller opens between levels. "Rate us" opens
/// the store page of the game. Screen file: assets/screens/RateUs.json.
class RateUs : public ComponentOf<RateUs> {
public:
    static inline RateUs* Instance = nullptr;

    Text* NoThanks = nullptr;
    Text* rateText = nullptr;
    Text* titleText = nullptr;

    void Show();
    void OnNoThanks() { Hide(); }
    void OnRate();
    void Hide();

    /// The store page: the store address (settings "store.address") + "/store/apps/details?id=" + the
    /// package identifier (settings "store.packageId"), the identifier percent-encoded.
    static std::string StorePageUrl();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();

    WidgetsBound _bound;
};
