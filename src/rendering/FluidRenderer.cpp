/*
 * Passes the liquid's particle positions to a material once per frame. OnEnable does the one-time
 * setup: it finds the liquid, fits the object to the screen, takes the material and sizes the
 * point array. Update relies on that setup and does nothing while the liquid or the material is
 * absent.
 */
#include "rendering/FluidRenderer.h"

#include <algorithm>
#include "fluid/Fluid.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

FluidRenderer::FluidRenderer(const FluidRenderer& o)
    : ComponentOf<FluidRenderer>(o), fluid(o.fluid), fluidColor(o.fluidColor), _fluidObject(o._fluidObject) {}

void FluidRenderer::OnEnable() {
    if (_initialised) return;
    _initialised = true;
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<Fluid>();
    if (!fluid) fluid = GameObject::FindObjectOfType<Fluid>(true);
    if (Camera* cam = Camera::main()) {
        float a = cam->orthographicSize;
        // The plane is 10 units wide, hence the division by 10: size 5 at 16:9 gives scales of
        // 1.78 and 1.
        transform()->SetLocalScale({2 * a * (float)Screen::width / (float)Screen::height / 10, 1, 2 * a / 10});
    }
    if (auto* r = GetComponent<MeshRenderer>()) material = r->material();
    if (fluid) points.assign((size_t)fluid->simulationPars.capacity, Vec4{});
    if (material) material->SetInt("_ParticlesCount", 0);
}

void FluidRenderer::Update() {
    if (!fluid || !material) return;
    // The array keeps its size from OnEnable, so the count is clamped to stay inside it.
    particlesCount = std::min(fluid->particlesCount, (int)points.size());
    for (int i = 0; i < particlesCount; ++i) {
        const FluidParticle& p = fluid->particles[(size_t)i];
        points[(size_t)i] = {p.pos.x, p.pos.y, 0, 0};
    }
    material->SetVectorArray("_Points", points);
    material->SetInt("_ParticlesCount", particlesCount);
}

void FluidRenderer::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.Read("fluidColor", fluidColor);
}

void FluidRenderer::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(_fluidObject, map);
}
