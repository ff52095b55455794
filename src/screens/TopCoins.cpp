/*
 * Turns a coin reward into flying coins and pays it out piece by piece. ShowGetCoinsAnimation
 * creates one shared FlyIn record and schedules SpawnCoin for each coin; each coin's tween ends in
 * Land, which adds that coin's share to the stored balance. Update polls the balance and rewrites
 * the label, so landing code never touches the text. FinishFlyIns settles whatever has not landed,
 * and the record's stopped flag makes late callbacks do nothing.
 */
#include "screens/TopCoins.h"
#include "sound/SoundEvents.h"
#include <string>
#include "platform/runtime/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/CoinFlyIn.h"
#include "progression/UserProgress.h"
#include "screens/ScreenHost.h"
#include "screens/Widgets.h"

// Held by shared_ptr in _flyIns, the delayed spawns and the landing callbacks, so it stays valid
// for them after it leaves _flyIns.
struct TopCoins::FlyIn {
    CoinFlyIn coins;
    std::function<void()> done;
    int landed = 0;  // raises each landing's ting a step
    std::vector<GameObject*> inTheAir;
    bool stopped = false;  // coins not yet spawned stay unspawned
};

void TopCoins::Awake() {
    Instance = this;
}

void TopCoins::Bind() {
    if (_bound) return;
    _bound.value = true;
    coinsIcon = Widgets::Find<Image>(transform(), "CoinsIcon");
    coinsCount = Widgets::Find<Text>(transform(), "CoinsCount");
    flyingCoinTemplate = Widgets::Find<Image>(transform(), "FlyingCoin");
}

void TopCoins::Start() {
    Bind();
    Widgets::SetActive(flyingCoinTemplate, false);
    // Baseline for IsCoinsEffectIsFinished: flying coins are added as children of this same
    // transform, so a count above it means coins are in flight. The hidden template is part of the
    // baseline.
    _childrenCountWithoutCoinsEffect = transform()->childCount();
}

void TopCoins::OnDestroy() {
    // Closing the game mid fly-in still banks the coins.
    FinishFlyIns();
    if (Instance == this) Instance = nullptr;
}

void TopCoins::Update() {
    int coins = UserProgress::Instance().Coins();
    // The last shown count starts at -1, so a balance of 0 is still written the first time.
    if (coins == _lastShownCoinsCount) return;
    _lastShownCoinsCount = coins;
    Widgets::SetText(coinsCount, std::to_string(coins));
}

void TopCoins::Show() { gameObject()->SetActive(true); }

bool TopCoins::IsCoinsEffectIsFinished() const {
    return transform()->childCount() <= _childrenCountWithoutCoinsEffect;
}

void TopCoins::ShowGetCoinsAnimation(Vec2 fromScreen, float radius, int coins, float startScale,
                                     std::function<void()> done) {
    // May be called before Start, so the widgets are looked up here too.
    Bind();
    auto flyIn = std::make_shared<FlyIn>(FlyIn{CoinFlyIn(coins), std::move(done), 0, {}, false});
    // Leaves before registering: with no landing to come, the entry would sit in _flyIns until
    // FinishFlyIns.
    if (flyIn->coins.FlyingCoins() == 0) return;
    // Registered before the first spawn, because without widgets SpawnCoin lands at once and Land
    // must find the entry to erase it.
    _flyIns.push_back(flyIn);
    Vec2 from = Widgets::ScreenToChildAnchored(this, fromScreen);
    for (int i = 0; i < flyIn->coins.FlyingCoins(); ++i) {
        if (i == 0) {
            SpawnCoin(flyIn, from, radius, startScale);
            continue;
        }
        // Coin i starts i * 0.1 s after the first: coin 3 leaves at 0.3 s and, after 1.6 s of
        // tweening, lands at 1.9 s.
        Tween::DelayedCall(i * 0.1f, [this, flyIn, from, radius, startScale] { SpawnCoin(flyIn, from, radius, startScale); })
            .SetLink(gameObject());
    }
}

void TopCoins::SpawnCoin(std::shared_ptr<FlyIn> flyIn, Vec2 from, float radius, float startScale) {
    // A delayed spawn can fire after FinishFlyIns, which has already credited this coin.
    if (flyIn->stopped) return;
    if (!flyingCoinTemplate || !coinsIcon) {
        // Nothing to show it with: the coin lands at once, so the fly-in still credits its amount.
        Land(nullptr, flyIn);
        return;
    }
    GameObject* coin = GameObject::Instantiate(*flyingCoinTemplate->gameObject(), transform());
    flyIn->inTheAir.push_back(coin);
    auto* rect = coin->GetComponent<RectTransform>();
    // Each axis is drawn separately, so coins fill a square: with radius 100 a corner coin lies
    // about 141 from the centre.
    Vec2 offset{Random::Interface().Range(-radius, radius), Random::Interface().Range(-radius, radius)};
    // ScreenToChildAnchored returns positions relative to the parent's centre, so the coin must be
    // anchored there.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition(from + offset);
    coin->transform()->SetLocalScale({0, 0, 0});
    coin->SetActive(true);
    Vec2 target = Widgets::ScreenToChildAnchored(this, Widgets::ScreenCenter(coinsIcon));
    Transform* t = coin->transform();
    Tween::Sequence()
        .Append(Tween::ScaleTo(t, 1.2f * startScale, 0.5f))
        .Append(Tween::ScaleTo(t, startScale, 0.2f))
        .AppendInterval(0.2f)
        .Append(Tween::To<Vec2>([rect] { return rect->anchoredPosition(); },
                                [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, target, 0.7f)
                    .SetEase(Ease::InExpo))
        .AppendCallback([this, coin, flyIn] { Land(coin, flyIn); })
        .SetLink(coin);
}

// The flyIn reference must be the caller's own copy, not the element in _flyIns, since the last
// landing erases that element and then still uses the record.
void TopCoins::Land(GameObject* coin, const std::shared_ptr<FlyIn>& flyIn) {
    if (flyIn->stopped) return;
    if (coin) {
        std::erase(flyIn->inTheAir, coin);
        GameObject::Destroy(coin);
    }
    if (coinsIcon) {
        Widgets::Pulse(coinsIcon->transform());
        if (ScreenHost* host = ScreenHost::Present()) host->PlayCoinsEffect(Widgets::ScreenCenter(coinsIcon));
    }
    if (coinsCount) Widgets::Pulse(coinsCount->transform());
    CoinFlyIn::Landing landing = flyIn->coins.Land();
    SoundEvents::Instance().Play(SoundEvent::CoinLand, flyIn->landed++);
    UserProgress& store = UserProgress::Instance();
    store.SetCoins(store.Coins() + landing.coins);
    if (!landing.last) return;
    // Erased and saved before done runs, so the callback sees the full balance and may start
    // another fly-in.
    std::erase(_flyIns, flyIn);
    store.SaveToDisk();
    if (flyIn->done) flyIn->done();
}

void TopCoins::FinishFlyIns() {
    if (_flyIns.empty()) return;
    std::vector<std::shared_ptr<FlyIn>> running;
    // Emptying _flyIns first makes a repeated call return early, as when OnDestroy follows an
    // explicit finish.
    running.swap(_flyIns);
    int owed = 0;
    for (const std::shared_ptr<FlyIn>& flyIn : running) {
        // Draining the record below also covers coins not yet spawned: if five coins carry 10 each
        // and two have landed, 30 is owed.
        flyIn->stopped = true;
        for (GameObject* coin : flyIn->inTheAir) {
            Tween::Kill(coin);
            GameObject::Destroy(coin);
        }
        flyIn->inTheAir.clear();
        while (!flyIn->coins.Finished()) owed += flyIn->coins.Land().coins;
    }
    UserProgress& store = UserProgress::Instance();
    store.SetCoins(store.Coins() + owed);
    store.SaveToDisk();
}
