#pragma once
// The viscosity and relaxation passes written the plain way, one entry after another, as oracles for the
// module's faster passes (which must match them to the bit).

#include "native/FluidPlugin.h"
#include "native/Viscosity.h"

#include <cstdint>
#include <vector>

void PlainViscosity(FluidParticle* particles, const FluidPair* pairs, int32_t pairCount,
                    const FluidSimulationPars& pars, float dt);

// lists: neighbour slots by slot, shortened in place like the module's.
void PlainRelax(FluidParticle* particles, int32_t count, std::vector<std::vector<uint16_t>>& lists, float invH,
                const FluidSimulationPars& pars, float dt);

// The module's viscosity straight on the records: particles numbered by slot.
void ViscosityBySlot(Viscosity& viscosity, FluidParticle* particles, int32_t count, const FluidPair* pairs,
                     int32_t pairCount, const FluidSimulationPars& pars, float dt);
