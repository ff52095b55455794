/*
 * Scatters motionless particles over a collider's area by rejection sampling: random points are
 * drawn in the collider's bounding box, and those inside its shape go to the liquid that the
 * controller hands out. Without a collider or a liquid it does nothing.
 */
#include "fluid/FluidEmitter.h"

#include "fluid/Fluid.h"
#include "fluid/IFluidController.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void FluidEmitter::Start() {
    _collider = GetComponent<Collider2D>();
    Fluid* fluid = IFluidController::Instance().GetFluid();
    if (!_collider || !fluid) return;
    // With emitAsStart at 75 and a capacity of 1000 this asks for 250 particles.
    const int count = Mathf::RoundToInt(static_cast<float>(emitAsStart) / 300.0f *
                                        static_cast<float>(fluid->simulationPars.capacity));
    const Bounds area = _collider->bounds();
    const Vec3 lo = area.min(), hi = area.max();
    int rejected = 0;
    for (int accepted = 0; accepted < count;) {
        const float x = Random::Simulation().Range(lo.x, hi.x);
        const float y = Random::Simulation().Range(lo.y, hi.y);
        if (!_collider->OverlapPoint({x, y})) {
            // An area without interior (an edge, a zero-size shape) would keep us drawing for ever.
            if (++rejected >= kMaxRejectedDraws) {
                Log::Warning("FluidEmitter on '{}': its collider has no area to fill; placed {} of {} particles",
                             gameObject()->name, accepted, count);
                return;
            }
            continue;
        }
        // Clearing the tally means that only an unbroken run of misses gives up, so a thin shape
        // that accepts few draws is still filled.
        rejected = 0;
        // Counted whatever the result: the surplus beyond capacity only reuses frozen particles.
        fluid->AddParticle({x, y}, {0, 0}, 0, true);
        ++accepted;
    }
}

void FluidEmitter::ReadFields(FieldReader& f) { f.Read("emitAsStart", emitAsStart); }
