#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class b2Body;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// A Box2D body for its object. Colliders on the object and its children attach to it. Dynamic and kinematic
/// bodies write their pose back to the transform after each step; a changed transform moves the body.
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    /// Settings and velocities only: the copy has no body until it is enabled in a scene.
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    /// When false the body and its colliders take no part in the step nor in queries.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool simulated);
    /// Total mass (the attached shapes only distribute it).
    float mass() const { return _mass; }
    void SetMass(float mass);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// Linear and angular damping, per second.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise positive.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);
    /// World position of the body; setting it moves the transform too.
    Vec2 position() const;
    void SetPosition(Vec2 p);
    /// Degrees about z; setting it turns the transform too.
    float rotation() const;
    void SetRotation(float degrees);
    /// A force in world units (mass × world units / s²) at the centre of mass, for the next step.
    void AddForce(Vec2 force);
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(FieldReader& reader) override;

private:
    friend class Physics2D;
    friend class Collider2D;
    void CreateBody();
    void DestroyBody(bool reattachColliders);
    void Forget() { _body = nullptr; _registered = false; }
    void ApplyMass();
    void SyncTransform();
    void WriteBack();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _simulated = true;
    float _mass = 1;
    float _gravityScale = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _freezeRotation = false;
    // Kept while there is no body, and handed to it when it is made.
    Vec2 _velocity;
    float _angularVelocity = 0;  // degrees per second

    b2Body* _body = nullptr;
    bool _registered = false;
};
