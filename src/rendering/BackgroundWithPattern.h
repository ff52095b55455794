#pragma once
#include <memory>
#include "platform/scene/Component.h"

class FluidQuad;
class GameObject;
class Material;
class SpriteRenderer;

/// The level background: stretches its sprite over the main camera's view (drawn with `bgMaterial` when
/// set: the main scene's is the paper's faint dot pattern, laid over the level card) and gives the
/// level's ground pieces and the liquid quad the background's materials, once, when first enabled.
class BackgroundWithPattern : public ComponentOf<BackgroundWithPattern> {
public:
    SpriteRenderer* bg = nullptr;
    std::shared_ptr<Material> bgMaterial;
    std::shared_ptr<Material> groundMaterial;
    std::shared_ptr<Material> fluidMaterial;
    /// The liquid quad; the one in the loaded scenes when the scene does not name it.
    FluidQuad* fluidQuad = nullptr;

    void Start() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    GameObject* _bgObject = nullptr;  // scene references, resolved at Start
    GameObject* _fluidQuadObject = nullptr;
};
