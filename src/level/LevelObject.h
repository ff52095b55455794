#pragma once
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// The root of every level scene; its sprite's bounds are the level's extent (a plain card of `size` in
/// `backgroundColor` is made when the root has no sprite of its own). Creating it starts an empty native
/// shape space, so the level's colliders export into a space of their own.
class LevelObject : public ComponentOf<LevelObject> {
public:
    /// World units of the level card; the phone screen is 320 × 568.
    Vec2 size{320, 568};
    ColorF backgroundColor{0.96f, 0.94f, 0.89f, 1};

    void Awake() override;
    void Start() override;
    void ReadFields(FieldReader& f) override;
    /// Why the level cannot be won, as found when it started; empty for a playable level.
    const std::vector<std::string>& problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};
