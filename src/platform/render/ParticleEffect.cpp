/*
 * Keeps a list of particles on the CPU and turns the living ones into one mesh of quads. Play's
 * burst, the steady rate and the loop restarts all go through Emit, which calls Spawn to draw each
 * particle's starting values. Update hands the frame time to Simulate, which emits first and then
 * ages, removes and moves the particles. RebuildMesh reads the list without advancing it, so
 * drawing twice in a frame changes nothing in the simulation.
 */
#include "platform/render/ParticleEffect.h"
#include <cmath>
#include "platform/render/VectorArt.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Transform.h"
#include "platform/system/Assets.h"

namespace {
constexpr int kSpritePixels = 64;
} // namespace

void ParticleEffect::Awake() {
    _mesh.MarkDynamic();
    if (playOnAwake) Play();
}

void ParticleEffect::Update() { Simulate(Time::deltaTime); }

// Restarts the clock and the fractional debt but leaves particles from an earlier run alive; they
// still count towards maxParticles.
void ParticleEffect::Play() {
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

// Particles beyond maxParticles are dropped, not owed for later; a zero or negative count does
// nothing.
void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && (int)_particles.size() < maxParticles; ++i) Spawn();
}

// The order and number of random draws here decide what a seeded run produces, so adding or moving
// one changes every later particle.
void ParticleEffect::Spawn() {
    Particle p;
    Vec3 origin = transform()->position();
    Vec2 offset{};
    if (shapeSize.x > 0 || shapeSize.y > 0)
        offset = {Random::Effects().Range(-0.5f, 0.5f) * shapeSize.x, Random::Effects().Range(-0.5f, 0.5f) * shapeSize.y};
    else if (shapeRadius > 0)
        offset = Random::Effects().insideUnitCircle() * shapeRadius;
    p.position = {origin.x + offset.x, origin.y + offset.y, origin.z};
    // Only the angle of `direction` matters, not its length; a zero vector gives angle 0, which is
    // +x.
    float base = std::atan2(direction.y, direction.x);
    float angle = base + Random::Effects().Range(-0.5f, 0.5f) * spreadAngle * kDeg2Rad;
    float speed = Random::Effects().Range(startSpeed.x, startSpeed.y);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.color = colors.empty() ? ColorF{} : colors[(size_t)Random::Effects().Range(0, (int)colors.size())];
    p.size = Random::Effects().Range(startSize.x, startSize.y);
    p.lifetime = Random::Effects().Range(lifetime.x, lifetime.y);
    p.age = 0;
    p.rotation = Random::Effects().Range(0.0f, 360.0f);
    p.angularVelocity = Random::Effects().Range(angularSpeed.x, angularSpeed.y);
    _particles.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (_playing) {
        float before = _time;
        _time += dt;
        if (rateOverTime > 0) {
            // Only the part of the step inside `duration` emits. With duration 1, _time going from
            // 0.75 to 1.25 and a rate of 10, 0.25 s adds 2.5: two particles spawn and 0.5 stays
            // owed.
            float emitting = std::fmax(0.0f, std::fmin(_time, loop ? _time : duration) - before);
            _emitDebt += emitting * rateOverTime;
            int n = (int)_emitDebt;
            _emitDebt -= (float)n;
            Emit(n);
        }
        if (loop && duration > 0 && _time >= duration) {
            // Subtracting keeps the overshoot, so loops don't drift; a single call restarts at
            // most once.
            _time -= duration;
            Emit(burstCount);
        }
    }
    // The power makes drag independent of step length: damping 0.25 keeps half the velocity over
    // 0.5 s, and two such steps keep 0.25. Negative damping is raised to 0 because a fractional
    // power of it would be NaN.
    float keep = damping >= 1 ? 1.0f : std::pow(std::fmax(damping, 0.0f), dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order of the survivors is kept, so draws and results do not depend on removal patterns.
            _particles.erase(_particles.begin() + (long)i);
            // The next particle has moved into slot i, so i must not advance.
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (_playing && !loop && _time >= duration && _particles.empty()) _playing = false;
}

const Mesh& ParticleEffect::RebuildMesh() {
    size_t n = _particles.size();
    _vertices.resize(n * 4);
    _colors.resize(n * 4);
    _uvs.resize(n * 4);
    _triangles.resize(n * 6);
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (sprite && sprite->texture) {
        float tw = (float)sprite->texture->width(), th = (float)sprite->texture->height();
        // The sprite's rect is in texture pixels; dividing by the texture size gives 0..1
        // coordinates.
        uv0 = {sprite->rect.x / tw, sprite->rect.y / th};
        uv1 = {sprite->rect.xMax() / tw, sprite->rect.yMax() / th};
    }
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = _particles[i];
        float h = p.size * 0.5f;
        // Both already include the half edge, so the corners below need only sums.
        float c = std::cos(p.rotation * kDeg2Rad) * h, s = std::sin(p.rotation * kDeg2Rad) * h;
        // Corners (−h,−h), (−h,h), (h,h), (h,−h) turned by the particle's rotation.
        Vec3 corners[4] = {{-c + s, -s - c, 0}, {-c - s, -s + c, 0}, {c - s, s + c, 0}, {c + s, s - c, 0}};
        ColorF col = p.color;
        if (fadeOut) col.a *= 1 - p.age / p.lifetime;
        for (int k = 0; k < 4; ++k) {
            _vertices[i * 4 + k] = p.position + corners[k];
            _colors[i * 4 + k] = col;
        }
        _uvs[i * 4 + 0] = uv0;
        _uvs[i * 4 + 1] = {uv0.x, uv1.y};
        _uvs[i * 4 + 2] = uv1;
        _uvs[i * 4 + 3] = {uv1.x, uv0.y};
        int b = (int)i * 4;
        int* t = &_triangles[i * 6];
        t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b, t[4] = b + 2, t[5] = b + 3;
    }
    // SetVertices refuses an array that the old triangles index beyond. Going from 3 particles to
    // 2 leaves 8 vertices while old indices reach 11, so the triangles go first.
    if ((int)_vertices.size() < _mesh.vertexCount()) _mesh.SetTriangles(nullptr, 0);
    _mesh.SetVertices(_vertices);
    _mesh.SetColors(_colors);
    _mesh.SetUVs(_uvs);
    _mesh.SetTriangles(_triangles);
    return _mesh;
}

const Material* ParticleEffect::RenderMaterial() {
    if (sharedMaterial) return sharedMaterial.get();
    // Created once, on first need, and shared by every effect without its own material.
    static std::shared_ptr<Material> shared = Material::Create("Particle");
    return shared->shader() ? shared.get() : nullptr;
}

const MaterialPropertyBlock* ParticleEffect::RenderBlock() {
    if (!sprite || !sprite->texture) return nullptr;
    // Setting the texture in the block lets effects with different sprites share one material.
    _block.SetTexture(Material::MainTexId(), sprite->texture.get());
    return &_block;
}

void ParticleEffect::ReadFields(FieldReader& f) {
    f.Read("playOnAwake", playOnAwake);
    f.Read("loop", loop);
    f.Read("duration", duration);
    f.Read("burstCount", burstCount, 0, FieldReader::kMaxCount);
    f.Read("rateOverTime", rateOverTime, 0.0f, (float)FieldReader::kMaxCount);
    f.Read("lifetime", lifetime);
    f.Read("startSpeed", startSpeed);
    f.Read("startSize", startSize, 0.0f, FieldReader::kMaxSize);
    f.Read("angularSpeed", angularSpeed);
    f.Read("gravity", gravity);
    f.Read("damping", damping);
    f.Read("direction", direction);
    f.Read("spreadAngle", spreadAngle);
    f.Read("shapeRadius", shapeRadius, 0.0f, FieldReader::kMaxSize);
    f.Read("shapeSize", shapeSize, 0.0f, FieldReader::kMaxSize);
    std::string art;
    f.Read("sprite", art);
    // Without a name, the current sprite stays as it is.
    if (!art.empty()) {
        if (!Assets::Inside("art/" + art)) f.Fail("sprite", Assets::Outside(art));
        // Drawn at each particle's own size: the picture's resolution only needs to be sharp at confetti size.
        sprite = VectorArt::LoadArtSprite(art, kSpritePixels, 1);
        if (!sprite) f.Fail("sprite", "cannot read the picture " + Assets::Path("art/" + art + ".svg"));
    }
    f.Read("colors", colors);
    f.Read("fadeOut", fadeOut);
    f.Read("maxParticles", maxParticles, 0, FieldReader::kMaxCount);
    f.Read("sortingOrder", sortingOrder);
    f.Read("sortingLayerName", sortingLayerName);
}
