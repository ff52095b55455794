#pragma once
#include <memory>
#include <vector>
#include "platform/render/Mesh.h"
#include "platform/runtime/MathTypes.h"

class Fluid;
struct Skin;

/// One quad (two triangles) per particle slot of the liquid, rebuilt every frame into one mesh: the
/// geometry of the sprite renderer and of the distance-field renderer. Quad k owns vertices 4k .. 4k+3
/// (corners lower-left, upper-left, upper-right, lower-right, uv (0,0) (0,1) (1,1) (1,0)) and shows
/// particle slot k; the neighbour mode also uses the quads after the last particle for pair blobs.
///
/// All arrays are sized once here and reused: updates write into them and copy them into the mesh's own
/// storage, so a frame allocates nothing. Unused quads are collapsed to the origin (they cover no pixel)
/// instead of shrinking the mesh, so the index buffer never changes. Vertex positions are world units.
class QuadsMesh {
public:
    QuadsMesh(int capacity, int minNeighboursToDrawParticle);

    std::shared_ptr<Mesh> mesh;
    std::vector<Vec3> vertices;   // 4 × capacity, z always 0
    std::vector<ColorF> colors;   // 4 × capacity
    std::vector<Vec2> uv;         // 4 × capacity, fixed
    std::vector<int> triangles;   // 6 × capacity, fixed

    int capacity() const { return _capacity; }

    // Positions. Slots beyond this mesh's capacity are never drawn, whatever the liquid holds.
    /// Quads of the skin's radius, pulsing and turning as it says; every drawEachParticle-th slot.
    void UpdateMeshWithFluid(const Fluid& fluid, const Skin& skin);
    /// Size and colour from the neighbour count (the palette wins when it has two or more entries).
    void UpdateMeshWithNeghboursCountColorAndRadius(const Fluid& fluid, const Skin& skin);
    /// White blobs of half-size particleRadius for the distance field: particles with enough neighbours,
    /// then one blob at the midpoint of every close pair of the last neighbour search while quads last.
    void UpdateMeshWithFluidPlusNeighbours(const Fluid& fluid, float particleRadius);
    /// Positions moved by offset, turned by -rotation's z angle about the origin and scaled; quads of
    /// half-size particleScale × particleRadius.
    void UpdateMeshWithFluid(const Fluid& fluid, float particleRadius, Vec2 offset, Quat rotation, Vec3 scale,
                             Vec2 particleScale);

    // Colours (each places the quads with UpdateMeshWithFluid(fluid, skin) first).
    /// Slot i takes drawColors[i mod length]; an empty palette leaves the colours as they were.
    void UpdateMeshWithColors(const Fluid& fluid, const Skin& skin, const std::vector<ColorF>& drawColors);
    /// Hue sweep from palette entry 0 to entry 1 over the slots, turning with time.
    void UpdateMeshWithColors(const Fluid& fluid, const Skin& skin);
    /// Hue from the particle's angle about the world origin.
    void UpdateMeshWithRadialColors(const Fluid& fluid, const Skin& skin);
    void UpdateMeshWithColor(const Fluid& fluid, ColorF color, const Skin& skin);
    /// Hue from the neighbour count.
    void UpdateMeshWithNeghboursCountColor(const Fluid& fluid, const Skin& skin);
    /// Hue from the speed.
    void UpdateMeshWithVecolicyColor(const Fluid& fluid, const Skin& skin);
    /// Hue from the angle about the world origin, through a sine.
    void UpdateMeshWithPositionColor(const Fluid& fluid, const Skin& skin);
    /// Every quad in a colour drawn at random from the palette.
    void UpdateColorsPlusNeighbours(const std::vector<ColorF>& skinSpriteColors);

private:
    void SetQuad(int k, Vec2 center, float r);
    void SetQuad(int k, Vec2 center, float rx, float ry);
    void SetRotatedQuad(int k, Vec2 center, float r, float radians);
    void Collapse(int k);
    void CollapseFrom(int first);
    void SetQuadColor(int k, ColorF c);
    void ApplyVertices(bool recalculateBounds);
    void ApplyColors();
    /// Quads of the liquid's used slots that this mesh can show.
    int ShownParticles(const Fluid& fluid) const;
    /// Places the quads, then gives quad i the colour colorOf(i) for every shown slot.
    template <class F> void ColorParticles(const Fluid& fluid, const Skin& skin, F colorOf);

    int _capacity;
    int _minNeighboursToDrawParticle;
};
