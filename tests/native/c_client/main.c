/* A plain C11 client of libFluidPlugin.so: proves the header is C and the entry points are exported. */
#include "native/FluidPlugin.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

/* An enum constant, since C does not accept a const int as the size of a static array. */
enum { Count = 64 };

int main(void) {
    static FluidParticle particles[Count];
    /* 64 * 65 / 2 = 2080 entries: room for each unordered pair even if every particle were also
       paired with itself. */
    static FluidPair pairs[Count * (Count + 1) / 2];
    FluidSimulationPars pars;
    /* The fields not set below, such as r and both viscosities, stay zero instead of
       indeterminate. */
    memset(&pars, 0, sizeof pars);
    pars.capacity = Count;
    pars.h = 8.0f;
    pars.maxDisplacement = 20.0f;
    pars.k = 0.6f;
    pars.knear = 4.0f;
    pars.restDensity = 2.0f;
    pars.velocityLimit = 60.0f;
    pars.gravity.y = -10.0f;
    for (int i = 0; i < Count; ++i) {
        /* An 8 x 8 grid 2 apart: i = 10 lands at (4, 2). */
        particles[i].pos.x = (float)(i % 8) * 2.0f;
        particles[i].pos.y = (float)(i / 8) * 2.0f;
        particles[i].prevPos = particles[i].pos;
        particles[i].index = (uint16_t)i;
    }
    RegisterDebugCallback(NULL);
    if (FluidSetThreadCount(2) != 2) {
        fprintf(stderr, "c_client: the solver did not take 2 threads\n");
        return 1;
    }
    FluidInit(Count, &pars);
    const int32_t found = FluidUpdateNeighbours(particles, Count, pairs, Count * (Count + 1) / 2, &pars);
    FluidStepBeforeCollisions(particles, Count, &pars, NULL, 0, 0.075f);
    FluidStepAfterCollisions(particles, Count, &pars, 0.075f, 0.0f);
    /* Starts from the positions the two half steps left, so its count may differ from found. */
    const int32_t full = FluidFullStep2Iterations(particles, Count, pairs, Count * (Count + 1) / 2, &pars, 0.15f, 0.0f);
    float sum = 0.0f;
    for (int i = 0; i < Count; ++i) sum += particles[i].pos.x + particles[i].pos.y + particles[i].velocity.y;
    /* A NaN or infinity in any summed term makes sum non-finite, so one test covers all particles. */
    if (found <= 0 || full <= 0 || !isfinite(sum)) {
        fprintf(stderr, "c_client: unexpected solver result (pairs %d, %d)\n", (int)found, (int)full);
        return 1;
    }
    printf("c_client: %d pairs, then %d\n", (int)found, (int)full);
    return 0;
}
