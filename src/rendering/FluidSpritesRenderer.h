#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Fluid;
class GameObject;
class MeshRenderer;
class QuadsMesh;
struct Skin;

/// The liquid as one textured, coloured quad per particle (Sprites and Both skins), coloured by the
/// first colouring flag the skin sets. The quads are in world units, so the object stays at the origin
/// unrotated and unscaled. Adds a MeshFilter and MeshRenderer when the object has none; the skin gives
/// the renderer its material and sprite (FluidSkinApplier).
class FluidSpritesRenderer : public ComponentOf<FluidSpritesRenderer> {
public:
    FluidSpritesRenderer() = default;
    /// A copy takes the designer's fields and the skin; it builds its own mesh when first enabled.
    FluidSpritesRenderer(const FluidSpritesRenderer& o);

    /// How a frame colours the quads: the first flag set in the skin, in this order.
    enum class ColorMode {
        LerpByX,            ///< lerpSpriteColorsByX: hue sweep between palette entries 0 and 1
        OneRandomColor,     ///< useOneRandomColor: every particle in _randomColor
        Radial,             ///< radialColors
        NeighboursCount,    ///< neigboursCountColor
        NeighboursRadius,   ///< neigboursCountRadius: colour and size
        Velocity,           ///< velocityColor
        Position,           ///< positionColorColor
        Palette,            ///< none: spriteColors by slot
    };
    static ColorMode ChooseColorMode(const Skin& skin);

    Fluid* fluid = nullptr;
    float particleRadius = 5;  // not read: the skin's radius is used
    /// The look to draw; owned by the skin catalogue, which lives for the whole run. Nothing is drawn
    /// without one.
    const Skin* skin = nullptr;

    void Awake() override;
    /// Builds the mesh (capacity of the liquid, no neighbour minimum) when first enabled.
    void OnEnable() override;
    /// After the liquid has moved this frame.
    void LateUpdate() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    /// A new level: a one-random-colour skin picks its colour for the level.
    void OnNewLevelLoaded();
    /// Rebuilds the mesh for the current skin and liquid now (LateUpdate does it every frame).
    void UpdateMesh();
    /// One frame of the sprite mesh for the skin's colouring mode.
    static void UpdateMesh(QuadsMesh& mesh, const Fluid& fluid, const Skin& skin, ColorF randomColor);

    ColorF randomColor() const { return _randomColor; }
    const QuadsMesh* fluidMesh() const { return _fluidMesh.get(); }

private:
    void EnsureMesh();

    std::shared_ptr<QuadsMesh> _fluidMesh;  // the mesh filter shares the mesh inside
    ColorF _randomColor;
    GameObject* _fluidObject = nullptr;  // scene reference, resolved when first enabled
};
