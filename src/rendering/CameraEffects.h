#pragma once
#include "platform/scene/Component.h"

class GaussianBlur;
class RetroTV;

/// The level camera's two looks the player may switch on in the settings: bloom (the GaussianBlur beside
/// it, with the bloom's shaders: bright parts blurred and added back) and retro TV (the RetroTV beside
/// it, after the bloom). Both are off until the stored settings say otherwise; switched off they cost
/// nothing, as the camera then has no image effect and draws straight to its target. The interface is
/// drawn over the camera's picture afterwards, so neither touches it.
class CameraEffects : public ComponentOf<CameraEffects> {
public:
    static inline CameraEffects* Instance = nullptr;

    /// Takes effect from the next frame drawn.
    void Apply(bool bloom, bool retroTv);
    /// Applies the player's stored settings to the level camera's effects, when there is a level camera.
    static void ApplyStored();

    bool bloomOn() const { return _bloomOn; }
    bool retroTvOn() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    GaussianBlur* _bloom = nullptr;
    RetroTV* _retroTv = nullptr;
    bool _bloomOn = false;
};
