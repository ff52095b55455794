#pragma once
#include <vector>
#include "platform/scene/Component.h"

class Image;

/// The three key slots of the top bar: a held key opaque, a missing one faint. Children "Key0".."Key2".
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
    void OnDestroy() override;

private:
    void Refresh();
};
