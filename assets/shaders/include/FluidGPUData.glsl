// The liquid's records as the CPU side lays them out (32 and 8 bytes, std430), the grid the neighbour
// search bins particles into, and the parameters every kernel may read.
struct GPUParticle {
    vec2 pos;
    vec2 prevPos;
    vec2 velocity;
    int dispX;  // displacement (or velocity change) in fixed point: world units * F_TO_I
    int dispY;
};
struct GPUParticleNeighbour {
    int particleIdx;  // -1 ends a block that is not full
    float dist;
};

// Each kernel declares the buffers it works on (the driver counts every declared buffer as used).
#define PARTICLES_BUFFER layout(std430, binding = 0) buffer particles { GPUParticle particle[]; };
#define NEIGHBOURS_BUFFER layout(std430, binding = 1) buffer neighbours { GPUParticleNeighbour neighbour[]; };
// Uniform grid of cell size h over the kept world rectangle: per cell its particle count (then the
// scatter cursor), the start of its run in gridParticles (cells + 1 entries), and the runs themselves.
#define GRID_COUNTS_BUFFER layout(std430, binding = 2) buffer gridCounts { uint cellCount[]; };
#define GRID_STARTS_BUFFER layout(std430, binding = 3) buffer gridStarts { uint cellStart[]; };
#define GRID_PARTICLES_BUFFER layout(std430, binding = 4) buffer gridParticles { int cellParticle[]; };

uniform int particlesCount;
uniform int maxParticleNeighboursNum;
uniform bool useNeighbours;
uniform vec2 gravity;
uniform float h, h2, h_inv;
uniform float viscocityA, viscocityB, k, knear, restDensity;
uniform float epsilon;
uniform float I_TO_F;
uniform int F_TO_I;
uniform float dt, dt_inv, dtK;
uniform vec2 gridOrigin;
uniform int gridWidth, gridHeight;

int CellOf(vec2 pos) {
    ivec2 c = ivec2(floor((pos - gridOrigin) * h_inv));
    c = clamp(c, ivec2(0), ivec2(gridWidth - 1, gridHeight - 1));
    return c.y * gridWidth + c.x;
}

int ToFixed(float v) { return int(round(v * float(F_TO_I))); }
vec2 FromFixed(int x, int y) { return vec2(float(x), float(y)) * I_TO_F; }
