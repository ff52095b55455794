// The GPU liquid's kernels. Per-particle kernels run 16 threads per group over particlesCount; the
// texture kernels 16 x 16 per group over their texture. Displacements that several particles add to the
// same particle go through integer atomics in fixed point, so their sum does not depend on the order the
// threads run in, and neighbour blocks are kept sorted by particle index for the same reason.
#common
#include "include/FluidGPUData.glsl"

#kernel clearNeighbours
NEIGHBOURS_BUFFER
GRID_COUNTS_BUFFER
layout(local_size_x = 16) in;
void main() {
    uint i = gl_GlobalInvocationID.x;
    uint threads = gl_NumWorkGroups.x * 16u;
    uint cells = uint(gridWidth * gridHeight);
    for (uint c = i; c < cells; c += threads) cellCount[c] = 0u;
    if (int(i) < particlesCount) neighbour[int(i) * maxParticleNeighboursNum].particleIdx = -1;
}

#kernel countCells
PARTICLES_BUFFER
GRID_COUNTS_BUFFER
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    atomicAdd(cellCount[CellOf(particle[i].pos)], 1u);
}

#kernel prefixSum
GRID_COUNTS_BUFFER
GRID_STARTS_BUFFER
// One group: each thread sums a run of cells, the run totals are scanned, then each thread writes the
// starts of its run and resets the counts to serve as the scatter's cursors.
layout(local_size_x = 256) in;
shared uint runTotal[256];
void main() {
    uint t = gl_LocalInvocationID.x;
    uint cells = uint(gridWidth * gridHeight);
    uint run = (cells + 255u) / 256u;
    uint first = min(t * run, cells), last = min(first + run, cells);
    uint sum = 0u;
    for (uint c = first; c < last; ++c) sum += cellCount[c];
    runTotal[t] = sum;
    barrier();
    if (t == 0u) {
        uint acc = 0u;
        for (uint r = 0u; r < 256u; ++r) {
            uint n = runTotal[r];
            runTotal[r] = acc;
            acc += n;
        }
        cellStart[cells] = acc;
    }
    barrier();
    uint start = runTotal[t];
    for (uint c = first; c < last; ++c) {
        cellStart[c] = start;
        start += cellCount[c];
        cellCount[c] = 0u;
    }
}

#kernel scatterCells
PARTICLES_BUFFER
GRID_COUNTS_BUFFER
GRID_STARTS_BUFFER
GRID_PARTICLES_BUFFER
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    int c = CellOf(particle[i].pos);
    uint slot = cellStart[c] + atomicAdd(cellCount[c], 1u);
    cellParticle[slot] = i;
}

#kernel findNeighbours
PARTICLES_BUFFER
NEIGHBOURS_BUFFER
GRID_STARTS_BUFFER
GRID_PARTICLES_BUFFER
// The neighbours within h from the 3 x 3 cells around the particle's own, kept in ascending index (the
// lowest indices when there are more than the block holds).
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    int base = i * maxParticleNeighboursNum;
    int n = 0;
    if (useNeighbours) {
        vec2 pi = particle[i].pos;
        int own = CellOf(pi);
        int cx = own % gridWidth, cy = own / gridWidth;
        for (int y = max(cy - 1, 0); y <= min(cy + 1, gridHeight - 1); ++y)
            for (int x = max(cx - 1, 0); x <= min(cx + 1, gridWidth - 1); ++x) {
                int c = y * gridWidth + x;
                for (uint s = cellStart[c]; s < cellStart[c + 1]; ++s) {
                    int j = cellParticle[s];
                    if (j == i) continue;
                    vec2 r = particle[j].pos - pi;
                    float d2 = dot(r, r);
                    if (!(d2 < h2)) continue;
                    if (n == maxParticleNeighboursNum && j > neighbour[base + n - 1].particleIdx) continue;
                    int e = min(n, maxParticleNeighboursNum - 1);
                    while (e > 0 && neighbour[base + e - 1].particleIdx > j) {
                        neighbour[base + e] = neighbour[base + e - 1];
                        --e;
                    }
                    neighbour[base + e] = GPUParticleNeighbour(j, sqrt(d2));
                    n = min(n + 1, maxParticleNeighboursNum);
                }
            }
    }
    if (n < maxParticleNeighboursNum) neighbour[base + n].particleIdx = -1;
}

#kernel applyViscosity
PARTICLES_BUFFER
NEIGHBOURS_BUFFER
// Each pair's impulse is antisymmetric, so every particle gathers its own half from its block and keeps
// it (as a velocity change) until applyForcesAndMove; nothing is written that another thread reads.
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    vec2 pi = particle[i].pos, vi = particle[i].velocity;
    vec2 dv = vec2(0.0);
    int base = i * maxParticleNeighboursNum;
    for (int e = 0; e < maxParticleNeighboursNum; ++e) {
        int j = neighbour[base + e].particleIdx;
        if (j < 0) break;
        vec2 r = particle[j].pos - pi;
        float d = length(r);
        float q = d * h_inv;
        if (q >= 1.0 || d <= epsilon) continue;
        vec2 n = r / d;
        float u = dot(vi - particle[j].velocity, n);
        if (u <= 0.0) continue;
        dv -= 0.5 * dt * (1.0 - q) * (viscocityA * u + viscocityB * u * u) * n;
    }
    particle[i].dispX = ToFixed(dv.x);
    particle[i].dispY = ToFixed(dv.y);
}

#kernel applyForcesAndMove
PARTICLES_BUFFER
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    GPUParticle p = particle[i];
    p.velocity += FromFixed(p.dispX, p.dispY) + gravity * dt;
    p.dispX = 0;
    p.dispY = 0;
    p.prevPos = p.pos;
    p.pos += p.velocity * dt;
    particle[i] = p;
}

#kernel ddr
PARTICLES_BUFFER
NEIGHBOURS_BUFFER
// Double density relaxation: the particle's density and near density from its block, then each
// neighbour is pushed away by the pair's displacement and the particle takes the opposite of the sum.
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    vec2 pi = particle[i].pos;
    int base = i * maxParticleNeighboursNum;
    float density = 0.0, nearDensity = 0.0;
    for (int e = 0; e < maxParticleNeighboursNum; ++e) {
        int j = neighbour[base + e].particleIdx;
        if (j < 0) break;
        float q = length(particle[j].pos - pi) * h_inv;
        if (q >= 1.0) continue;
        float Q = 1.0 - q;
        density += Q * Q;
        nearDensity += Q * Q * Q;
    }
    float pressure = k * (density - restDensity);
    float nearPressure = knear * nearDensity;
    ivec2 own = ivec2(0);
    for (int e = 0; e < maxParticleNeighboursNum; ++e) {
        int j = neighbour[base + e].particleIdx;
        if (j < 0) break;
        vec2 r = particle[j].pos - pi;
        float d = length(r);
        float q = d * h_inv;
        if (q >= 1.0 || d <= epsilon) continue;
        float Q = 1.0 - q;
        vec2 move = dtK * (pressure * Q + nearPressure * Q * Q) * (r / d);
        ivec2 m = ivec2(ToFixed(move.x), ToFixed(move.y));
        atomicAdd(particle[j].dispX, m.x);
        atomicAdd(particle[j].dispY, m.y);
        own -= m;
    }
    atomicAdd(particle[i].dispX, own.x);
    atomicAdd(particle[i].dispY, own.y);
}

#kernel applyDDR
PARTICLES_BUFFER
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    particle[i].pos += FromFixed(particle[i].dispX, particle[i].dispY);
    particle[i].dispX = 0;
    particle[i].dispY = 0;
}

#kernel collisions
PARTICLES_BUFFER
// Contacts against the colliders as the collision camera drew them (any opaque texel is solid) and
// against the ground distance field (red below groundDistance is inside the ground). A particle that
// ended inside a collider goes back to where the step started; one within collisionR texels of a
// collider is pushed out along the mean direction away from the solid texels around it.
layout(local_size_x = 16) in;
layout(rgba8, binding = 1) readonly uniform highp image2D collisionsTexture;
uniform sampler2D groundDistanceField;
uniform float world2collisionsScale;
uniform vec2 world2collisionsOffset;
uniform vec2 distanceFieldCenter;
uniform float distanceFieldRotation;
uniform float groundDistance;
uniform int collisionR;

bool Solid(vec2 texel) {
    ivec2 t = ivec2(floor(texel));
    ivec2 size = imageSize(collisionsTexture);
    if (any(lessThan(t, ivec2(0))) || any(greaterThanEqual(t, size))) return false;
    return imageLoad(collisionsTexture, t).a > 0.5;
}

float Ground(vec2 texel) {
    float c = cos(distanceFieldRotation), s = sin(distanceFieldRotation);
    vec2 o = texel - distanceFieldCenter;
    vec2 rotated = vec2(c * o.x - s * o.y, s * o.x + c * o.y) + distanceFieldCenter;
    return texture(groundDistanceField, rotated / vec2(textureSize(groundDistanceField, 0))).r;
}

void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    vec2 pos = particle[i].pos, prev = particle[i].prevPos;
    vec2 t = pos * world2collisionsScale + world2collisionsOffset;
    if (Solid(t)) {
        pos = prev;
        t = pos * world2collisionsScale + world2collisionsOffset;
    }
    int R = max(collisionR, 1);
    vec2 away = vec2(0.0);
    float nearest = float(R) + 1.0;
    for (int y = -R; y <= R; ++y)
        for (int x = -R; x <= R; ++x) {
            vec2 o = vec2(float(x), float(y));
            float d = length(o);
            if (d == 0.0 || d > float(R) || !Solid(t + o)) continue;
            away -= o / d;
            nearest = min(nearest, d);
        }
    if (nearest <= float(R) && dot(away, away) > 1e-6) {
        vec2 n = normalize(away);
        pos += n * ((float(R) + 0.5 - nearest) / world2collisionsScale);
        // Contact friction: a particle on a surface keeps only part of its sliding.
        vec2 move = pos - prev;
        pos -= 0.1 * (move - dot(move, n) * n);
    }
    t = pos * world2collisionsScale + world2collisionsOffset;
    float g = Ground(t);
    if (g < groundDistance) {
        vec2 grad = vec2(Ground(t + vec2(1.0, 0.0)) - Ground(t - vec2(1.0, 0.0)),
                         Ground(t + vec2(0.0, 1.0)) - Ground(t - vec2(0.0, 1.0))) * 0.5;
        float len = length(grad);
        if (len > 1e-6) pos += grad / len * ((groundDistance - g) / len) / world2collisionsScale;
    }
    particle[i].pos = pos;
}

#kernel calcNextVelocities
PARTICLES_BUFFER
layout(local_size_x = 16) in;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    particle[i].velocity = (particle[i].pos - particle[i].prevPos) * dt_inv;
}

#kernel clearTexture
layout(local_size_x = 16, local_size_y = 16) in;
layout(rgba8, binding = 0) writeonly uniform highp image2D renderTexture;
void main() {
    ivec2 t = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(t, imageSize(renderTexture)))) return;
    imageStore(renderTexture, t, vec4(0.0));
}

#kernel createCollisionsDistanceField
// The distance from each texel to the nearest solid texel within 8, scaled to 0..1.
layout(local_size_x = 16, local_size_y = 16) in;
layout(rgba8, binding = 1) readonly uniform highp image2D collisionsTexture;
layout(rgba8, binding = 2) writeonly uniform highp image2D colliderDistanceField;
void main() {
    ivec2 t = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(collisionsTexture);
    if (any(greaterThanEqual(t, size))) return;
    float nearest = 8.0;
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x) {
            ivec2 s = t + ivec2(x, y);
            if (any(lessThan(s, ivec2(0))) || any(greaterThanEqual(s, size))) continue;
            if (imageLoad(collisionsTexture, s).a > 0.5) nearest = min(nearest, length(vec2(x, y)));
        }
    imageStore(colliderDistanceField, t, vec4(nearest / 8.0, 0.0, 0.0, 1.0));
}

#kernel drawParticles
PARTICLES_BUFFER
NEIGHBOURS_BUFFER
// One texel per particle in the render texture, brighter with more neighbours.
layout(local_size_x = 16) in;
layout(rgba8, binding = 0) writeonly uniform highp image2D renderTexture;
uniform vec2 screenSize;
uniform float world2ScreenScale;
void main() {
    int i = int(gl_GlobalInvocationID.x);
    if (i >= particlesCount) return;
    int count = 0;
    while (count < maxParticleNeighboursNum && neighbour[i * maxParticleNeighboursNum + count].particleIdx >= 0) ++count;
    ivec2 t = ivec2(particle[i].pos * world2ScreenScale + screenSize * 0.5);
    if (any(lessThan(t, ivec2(0))) || any(greaterThanEqual(t, imageSize(renderTexture)))) return;
    imageStore(renderTexture, t, vec4(0.2, 0.5, 1.0, 1.0) * min(1.0, 0.3 + float(count) / 20.0));
}
