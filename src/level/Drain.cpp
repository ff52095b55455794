#include "level/Drain.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "platform/scene/GameObject.h"

void Drain::Start() { _chipmunkCollider = GetComponent<ChipmunkCollider>(); }

void Drain::Update() {
    // With the native shape space the liquid calls no item during its pass: take what touched it then.
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!_chipmunkCollider || !fluid) return;
    int count = 0;
    const std::vector<int32_t>& pids = _chipmunkCollider->GetCollidedParticles(count);
    for (int i = 0; i < count; ++i)
        if (pids[i] >= 0 && pids[i] < fluid->particlesCount) fluid->FreezeParticle(pids[i]);
}

void Drain::OnCollideWithParticle(int pid, Collider2D*) {
    if (Game::Instance && Game::Instance->fluid) Game::Instance->fluid->FreezeParticle(pid);
}
