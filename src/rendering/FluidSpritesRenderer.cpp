/*
 * Turns the liquid's particles into a coloured quad mesh every frame. LateUpdate calls UpdateMesh,
 * which makes sure the mesh exists and then lets the skin's flags pick one of the QuadsMesh
 * colouring methods. The mesh is built once, sized by the liquid's capacity, and given to the
 * MeshFilter that Awake put in place. OnNewLevelLoaded reads the current skin's palette, so the
 * skin has to be set before it is called.
 */
#include "rendering/FluidSpritesRenderer.h"

#include "fluid/Fluid.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "progression/Skin.h"
#include "rendering/QuadsMesh.h"

// The mesh is left out on purpose: two renderers sharing one would overwrite each other's quads.
FluidSpritesRenderer::FluidSpritesRenderer(const FluidSpritesRenderer& o)
    : ComponentOf<FluidSpritesRenderer>(o), fluid(o.fluid), particleRadius(o.particleRadius), skin(o.skin),
      _randomColor(o._randomColor), _fluidObject(o._fluidObject) {}

// The order of the tests is the priority: a skin with both radialColors and velocityColor set is
// drawn as Radial.
FluidSpritesRenderer::ColorMode FluidSpritesRenderer::ChooseColorMode(const Skin& s) {
    if (s.lerpSpriteColorsByX) return ColorMode::LerpByX;
    if (s.useOneRandomColor) return ColorMode::OneRandomColor;
    if (s.radialColors) return ColorMode::Radial;
    if (s.neigboursCountColor) return ColorMode::NeighboursCount;
    if (s.neigboursCountRadius) return ColorMode::NeighboursRadius;
    if (s.velocityColor) return ColorMode::Velocity;
    if (s.positionColorColor) return ColorMode::Position;
    return ColorMode::Palette;
}

void FluidSpritesRenderer::Awake() {
    if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
}

void FluidSpritesRenderer::OnEnable() { EnsureMesh(); }

void FluidSpritesRenderer::EnsureMesh() {
    if (_fluidMesh) return;
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<Fluid>();
    if (!fluid) fluid = GameObject::FindObjectOfType<Fluid>(true);
    // A liquid not yet awake has no records: try again next frame.
    if (!fluid || fluid->simulationPars.capacity <= 0) return;
    // The 0 is the neighbour minimum, so lone particles get a quad too.
    _fluidMesh = std::make_shared<QuadsMesh>(fluid->simulationPars.capacity, 0);
    if (auto* filter = GetComponent<MeshFilter>()) filter->sharedMesh = _fluidMesh->mesh;
}

void FluidSpritesRenderer::LateUpdate() { UpdateMesh(); }

void FluidSpritesRenderer::UpdateMesh() {
    EnsureMesh();
    // EnsureMesh builds the mesh only once it has a liquid, so testing the mesh covers `fluid` as
    // well. Code that clears `fluid` later must not leave the mesh behind.
    if (_fluidMesh && skin) UpdateMesh(*_fluidMesh, *fluid, *skin, _randomColor);
}

void FluidSpritesRenderer::UpdateMesh(QuadsMesh& m, const Fluid& fluid, const Skin& skin, ColorF randomColor) {
    switch (ChooseColorMode(skin)) {
    case ColorMode::LerpByX: m.UpdateMeshWithColors(fluid, skin); break;
    case ColorMode::OneRandomColor: m.UpdateMeshWithColor(fluid, randomColor, skin); break;
    case ColorMode::Radial: m.UpdateMeshWithRadialColors(fluid, skin); break;
    case ColorMode::NeighboursCount: m.UpdateMeshWithNeghboursCountColor(fluid, skin); break;
    case ColorMode::NeighboursRadius: m.UpdateMeshWithNeghboursCountColorAndRadius(fluid, skin); break;
    case ColorMode::Velocity: m.UpdateMeshWithVecolicyColor(fluid, skin); break;
    case ColorMode::Position: m.UpdateMeshWithPositionColor(fluid, skin); break;
    // The palette argument selects a different overload from the LerpByX case, which passes only
    // the liquid and the skin.
    case ColorMode::Palette: m.UpdateMeshWithColors(fluid, skin, skin.spriteColors); break;
    }
}

void FluidSpritesRenderer::OnNewLevelLoaded() {
    if (!skin || !skin->useOneRandomColor || skin->spriteColors.empty()) return;
    // Relies on Range leaving out its upper bound: three colours must give an index of 0 to 2. The
    // test above keeps an empty palette from being indexed.
    _randomColor = skin->spriteColors[(size_t)Random::Colours().Range(0, (int)skin->spriteColors.size())];
}

void FluidSpritesRenderer::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.Read("particleRadius", particleRadius, 0.0f, FieldReader::kMaxSize);
}

void FluidSpritesRenderer::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(_fluidObject, map);
}
