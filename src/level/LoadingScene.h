#pragma once
#include "platform/runtime/AsyncOperation.h"
#include "platform/scene/Component.h"

class GameObject;

/// The start-up screen: shows the banner, fills the bar while the publisher kit starts, keeps the splash up
/// for at least `minimumSeconds`, then opens "MasterScene" in place of itself.
class LoadingScene : public ComponentOf<LoadingScene> {
public:
    /// The bar: its local x scale is the fill (0..1).
    GameObject* LoadingBar = nullptr;
    float minimumSeconds = 1;

    void Start() override;
    void Update() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override { Remap(LoadingBar, map); }

    float fill() const { return _fill; }

private:
    bool _loadPending = false;
    AsyncOperation loading;
    float _startTime = 0;
    float _fill = 0;
};
