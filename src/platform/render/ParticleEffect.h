#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

/// A burst or a stream of small coloured sprites (explosions, confetti, coins): particles start at the
/// object's position (within `shapeRadius`), fly out in `direction` ± `spreadAngle`/2, fall with
/// `gravity` and fade over their life. Random draws come from the engine's generator, so a seeded run
/// repeats. Simulated in Update, with or without GL; drawn in world space as one mesh.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    struct Particle {
        Vec3 position, velocity;  // world units, world units per second
        ColorF color;
        float size;               // edge length, world units
        float age, lifetime;      // seconds
        float rotation, angularVelocity;  // degrees, degrees per second
    };

    bool playOnAwake = false;
    /// Emission restarts every `duration` seconds while playing.
    bool loop = false;
    /// Seconds of emission for `rateOverTime`.
    float duration = 1;
    /// Particles emitted at once on Play (and at each loop restart).
    int burstCount = 30;
    /// Particles per second while emitting.
    float rateOverTime = 0;
    Vec2 lifetime{1, 1.5f};      ///< seconds, min..max
    Vec2 startSpeed{2, 5};       ///< world units per second, min..max
    Vec2 startSize{0.2f, 0.4f};  ///< world units, min..max
    Vec2 angularSpeed{0, 0};     ///< degrees per second, min..max (spinning confetti)
    /// World units per second², pulling towards −y.
    float gravity = 0;
    /// Velocity kept per second (1 = no drag).
    float damping = 1;
    Vec2 direction{0, 1};
    /// Degrees: 360 throws in every direction.
    float spreadAngle = 360;
    /// World units: particles start anywhere in this disc around the object.
    float shapeRadius = 0;
    /// World units: when either side is above 0, particles start anywhere in this rectangle centred on the
    /// object instead (a strip across the top of the screen rains confetti).
    Vec2 shapeSize{0, 0};
    /// Each particle takes one of these, uniformly; white when empty.
    std::vector<ColorF> colors;
    /// Alpha falls linearly to 0 over a particle's life.
    bool fadeOut = true;
    int maxParticles = 1000;
    /// Null draws plain squares. Scene files name a picture of assets/art/ ("sprite": "particle_star").
    std::shared_ptr<Sprite> sprite;
    /// Null draws with the default particle material.
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;
    /// False when something else draws the particles (an interface canvas over the world).
    bool drawnByCameras = true;
    std::string sortingLayerName = "Default";

    /// Starts emitting (a burst now, then the rate) from the beginning.
    void Play();
    /// Stops emitting; living particles finish their life unless `clear`.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    /// Adds `count` particles now, whether playing or not.
    void Emit(int count);
    /// From Play until Stop, or until a non-looping effect has emitted everything and its particles died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && (loop || _time < duration); }
    int particleCount() const { return (int)_particles.size(); }
    const std::vector<Particle>& particles() const { return _particles; }

    /// Advances the particles by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);
    void Awake() override;
    void Update() override;
    void ReadFields(FieldReader& f) override;

    /// The renderer's view: quads for the living particles, rebuilt in place, and what to draw them with.
    const Mesh& RebuildMesh();
    const Material* RenderMaterial();
    const MaterialPropertyBlock* RenderBlock();

private:
    void Spawn();
    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0;        // seconds since Play (or since the last loop restart)
    float _emitDebt = 0;    // fractional particles owed by rateOverTime
    Mesh _mesh;
    MaterialPropertyBlock _block;
    std::vector<Vec3> _vertices;
    std::vector<ColorF> _colors;
    std::vector<Vec2> _uvs;
    std::vector<int> _triangles;
};
