#include "level/Switch.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include "common/UtilsLine.h"
#include "common/UtilsSprite.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/PointEmitter.h"
#include "level/Game.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/tween/Tween.h"
#include "rendering/ArtSprite.h"
#include "rendering/ProgressFill.h"
#include "sound/SoundEvents.h"

namespace {
// The press: the switch dips and comes back up.
constexpr float kPressSeconds = 0.15f;
constexpr float kPressScale = 0.85f;
// The wires: faint dashes of the switch's red, behind the pieces, stopping short of both ends so they
// never cover the switch or what it acts on.
constexpr float kDash = 4, kGap = 5, kWireWidth = 1.5f, kClearance = 14;
constexpr ColorF kWireColor{0.85f, 0.28f, 0.31f, 0.55f};
constexpr int kWireSortingOrder = 1;
} // namespace

void Switch::ReadFields(FieldReader& f) {
    f.Read("toCollectCount", toCollectCount, 0, FieldReader::kMaxCount);
    f.ReadRefs("deactivate", deactivate);
    f.ReadRefs("activate", activate);
    f.Read("pressedArt", pressedArt);
    if (pressedArt.empty()) f.Fail("pressedArt", "names no picture");
    if (!Assets::Inside("art/" + pressedArt)) f.Fail("pressedArt", Assets::Outside(pressedArt));
    if (!std::filesystem::is_regular_file(Assets::Path("art/" + pressedArt + ".svg")))
        f.Fail("pressedArt", "no picture " + Assets::Path("art/" + pressedArt + ".svg"));
}

void Switch::Start() {
    _contacts = 0;
    _pressed = false;
    _chipmunkCollider = GetComponent<ChipmunkCollider>();
    if (auto* own = GetComponent<SpriteRenderer>(); own && !_fill) {
        _fill = Utils::CreateSpriteClone(*own, transform());
        _fill->transform()->SetLocalPosition({0, 0, 0});
        _fill->sortingOrder = own->sortingOrder + 1;
        _fill->gameObject()->AddComponent<ProgressFill>();
    }
    if (!_wires) LayWires();
}

void Switch::LayWires() {
    _wires = GameObject::Create("Wires", gameObject()->scene());
    _wires->transform()->SetParent(transform(), false);
    const Vec3 from = transform()->position();
    std::vector<Transform*> targets = deactivate;
    targets.insert(targets.end(), activate.begin(), activate.end());
    for (Transform* target : targets) {
        const Vec3 to = target->position();
        const Vec2 along{to.x - from.x, to.y - from.y};
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        if (length < 2 * kClearance + kDash) continue;
        const Vec2 unit{along.x / length, along.y / length};
        // Measured in the world, so a wire runs straight to its target however the switch is turned.
        auto local = [&](float at) {
            return transform()->InverseTransformPoint({from.x + unit.x * at, from.y + unit.y * at, 0}).xy();
        };
        for (float at = kClearance; at + kDash <= length - kClearance; at += kDash + kGap)
            Utils::CreateLine(_wires->transform(), "Dash", local(at), local(at + kDash), kWireWidth, kWireColor,
                              kWireSortingOrder);
    }
}

void Switch::Update() {
    // With the native shape space the liquid calls no item during its pass: count what touched it then.
    if (_chipmunkCollider) {
        int count = 0;
        _chipmunkCollider->GetCollidedParticles(count);
        _contacts += count;
    }
    // Acted on here rather than inside the liquid's pass, which must not see colliders come and go.
    if (!_pressed && _contacts > toCollectCount) Press();
    if (_fill && !_pressed && toCollectCount > 0)
        _fill->propertyBlock.SetFloat("_Progress", std::min(1.0f, (float)_contacts / (float)toCollectCount));
}

void Switch::Press() {
    if (_pressed) return;
    _pressed = true;
    // The pressed picture has its own shape: a fill of the old one would stick out of it.
    if (_fill) _fill->gameObject()->SetActive(false);
    if (_wires) _wires->SetActive(false);
    for (Transform* t : deactivate) {
        GameObject* o = t->gameObject();
        // An inactive object's exporter no longer runs to tell the liquid's shape space.
        for (ChipmunkCollider* c : o->GetComponentsInChildren<ChipmunkCollider>()) c->LeaveShapeSpace();
        o->SetActive(false);
    }
    for (Transform* t : activate) {
        GameObject* o = t->gameObject();
        o->SetActive(true);
        for (PointEmitter* tap : o->GetComponentsInChildren<PointEmitter>()) tap->StartEmit();
    }
    SoundEvents::Instance().Play(SoundEvent::Crystal);
    if (auto* renderer = GetComponent<SpriteRenderer>()) {
        const auto* art = GetComponent<ArtSprite>();
        if (auto pressedSprite = ArtSprite::Get(pressedArt, art ? art->size : 30)) renderer->sprite = pressedSprite;
    }
    Transform* self = transform();
    const Vec3 scale = self->localScale();
    Tween::Sequence()
        .Append(Tween::ScaleTo(self, scale * kPressScale, kPressSeconds).SetEase(Ease::OutQuad))
        .Append(Tween::ScaleTo(self, scale, kPressSeconds).SetEase(Ease::OutQuad))
        .SetLink(gameObject());
}
