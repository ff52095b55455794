#include "rendering/CameraEffects.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "progression/UserProgress.h"
#include "rendering/GaussianBlur.h"
#include "rendering/RetroTV.h"

void CameraEffects::Awake() {
    Instance = this;
    _bloom = GetComponent<GaussianBlur>();
    _retroTv = GetComponent<RetroTV>();
    if (!_bloom) Log::Warning("{}: no GaussianBlur beside the camera effects; bloom shows nothing", gameObject()->name);
    if (!_retroTv) Log::Warning("{}: no RetroTV beside the camera effects; retro TV shows nothing", gameObject()->name);
    Apply(false, false);
}

void CameraEffects::Start() { ApplyStored(); }

void CameraEffects::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraEffects::ApplyStored() {
    if (!Instance) return;
    const UserProgress& store = UserProgress::Instance();
    Instance->Apply(store.EnableBloom(), store.EnableRetroCamera());
}

void CameraEffects::Apply(bool bloom, bool retroTv) {
    _bloomOn = bloom;
    if (_bloom) _bloom->SetEnabled(bloom);
    if (_retroTv) _retroTv->SetEnabled(retroTv);
}

bool CameraEffects::retroTvOn() const { return _retroTv && _retroTv->enabled(); }

// The blur switches itself off in every Update, to take part only in frames something asks it for: this
// asks after every Update, before the frame is drawn.
void CameraEffects::LateUpdate() {
    if (_bloomOn && _bloom) _bloom->SetEnabled(true);
}
