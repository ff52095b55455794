#pragma once
#include <vector>
#include "platform/scene/Component.h"

class Image;

/// The three key slots of the top bar: a held key opaque, a missing one faint. Children "Key0".."Key2".
/// They are where a level's collected keys land: the HUD's key slots (the targets keys fly to) are kept
/// under these images, and the HUD's own slot sprites stay hidden, so one row shows at every screen shape.
class TopKeys : public ComponentOf<TopKeys> {
public:
    static inline TopKeys* Instance = nullptr;
    static constexpr float kMissingAlpha = 0.25f;

    std::vector<Image*> keys;

    void Show();
    void Hide();

    void Awake() override;
    void Start() override;
    void Update() override { Refresh(); }
    void LateUpdate() override { PinLevelSlots(); }
    void OnDestroy() override;

private:
    void Refresh();
    void PinLevelSlots();
};
