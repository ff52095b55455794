/*
 * Runs a collectable that bobs in place while touching particles raise its count. Update moves it
 * and passes the filled share to the progress renderer, while the end of a collision pass decides
 * whether the count is high enough to collect it.
 */
#include "level/Crystal.h"
#include "level/Fly.h"
#include "level/Key.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "sound/SoundEvents.h"

void Crystal::ReadFields(FieldReader& f) {
    f.Read("toCollectCount", toCollectCount);
    f.ReadRef("collectProgress", collectProgress);
    f.Read("rotationSpeed", rotationSpeed);
    f.Read("moveAmplitude", moveAmplitude);
    f.Read("moveSpeed", moveSpeed);
}

void Crystal::Start() {
    Collected = false;
    _initialPos = transform()->localPosition();
    // A random phase keeps several crystals from bobbing in step.
    _time = Random::Simulation().Range(0.0f, 100.0f);
    _totalParticlesCount = 0;
}

void Crystal::Update() {
    Key::KeepUnitWorldScale(transform());
    _time += Time::deltaTime;
    if (!Collected) transform()->SetLocalPosition(_initialPos + Fly::BobOffset(_time, moveSpeed, moveAmplitude));
    // Looked up here, not at Start, so a fill given after the crystal started is shown too.
    if (collectProgress && (!_progressRenderer || _progressRenderer->gameObject() != collectProgress))
        _progressRenderer = collectProgress->GetComponent<SpriteRenderer>();
    // The guard avoids dividing by zero. The share is not clamped: 101 touches of 100 give 1.01.
    if (_progressRenderer && toCollectCount > 0)
        _progressRenderer->propertyBlock.SetFloat("_Progress", (float)_totalParticlesCount / (float)toCollectCount);
}

// The count must exceed the target, so 100 needs a 101st touch. Setting Collected keeps later
// passes from starting the animation again.
void Crystal::OnEndSpecialCollisions() {
    if (!Collected && _totalParticlesCount > toCollectCount) {
        Collect();
        Collected = true;
    }
}

// The object is switched off by the last step, 1.5 seconds after the call, so it stays active
// while it shrinks.
void Crystal::Collect() {
    SoundEvents::Instance().Play(SoundEvent::Crystal);
    GameObject* go = gameObject();
    Tween::Sequence()
        .Append(Tween::ScaleTo(transform(), 1.2f, 0.5f).SetEase(Ease::OutQuad))
        .AppendInterval(0.5f)
        .Append(Tween::ScaleTo(transform(), 0.0f, 0.5f).SetEase(Ease::OutQuad))
        .AppendCallback([go] { go->SetActive(false); });
}

void Crystal::ShowWithAnimation() {
    gameObject()->SetActive(true);
    // Zero scale is set before the tweens so that growth starts from nothing; it reaches 1.25
    // after 0.5 seconds and settles at 1 after 0.75.
    transform()->SetLocalScale({0, 0, 0});
    Tween::Sequence().Append(Tween::ScaleTo(transform(), 1.25f, 0.5f)).Append(Tween::ScaleTo(transform(), 1.0f, 0.25f));
}
