// Scene files build drawn lines and exported colliders by the designed type and field names: the line
// template's references survive the pool's copies, and the level pieces export themselves.

#include "../fluid/FluidTest.h"
#include "drawing/DrawCollider.h"
#include "drawing/DrawColliderManager.h"
#include "drawing/DrawingComponents.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/FluidCollider.h"
#include "fluid/FluidComponents.h"
#include "fluid/Ground.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderComponents.h"

class DrawingComponentsTest : public FluidTest {};

TEST_F(DrawingComponentsTest, ASceneFileBuildsTheLinePoolAndExportsTheLevelPieces) {
    // Components in a scene file are found by type name, so all four groups have to be registered
    // before the load below.
    RegisterDrawingComponents();
    RegisterFluidComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    FluidPlugin::RecreateShapeSpace();
    MakeCamera();
    SceneManager::SetSearchFolders({std::string(POURLINE_TEST_DATA_DIR) + "/scenes"});
    AsyncOperation op = SceneManager::LoadSceneAsync("drawn_lines", LoadSceneMode::Additive);
    // The load is asynchronous, so its error is read only after some frames have run; the
    // exporters also need a frame to take their colliders.
    Frames(3);
    ASSERT_TRUE(op.error().empty()) << op.error();

    auto* manager = GameObject::FindObjectOfType<DrawColliderManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->allColliders().size(), 10u);
    manager->OnAfterLevelLoaded();
    DrawCollider* line = manager->currentLine();
    // Lines never activated yet were cleared all the same: not solid.
    EXPECT_FALSE(manager->allColliders()[1]->GetComponent<Rigidbody2D>()->simulated());
    EXPECT_FALSE(line->GetComponent<Rigidbody2D>()->simulated());
    // A template that leaves this field unset works with 10, so the 6 shows that the scene file's
    // value reached the pooled copy.
    EXPECT_EQ(line->segmentLength, 6);
    EXPECT_EQ(line->outlineZ, -3);
    // The copy draws with its own children, not the template's.
    ASSERT_NE(line->outline, nullptr);
    EXPECT_EQ(line->outline->gameObject()->transform()->parent(), line->transform());
    EXPECT_EQ(line->outline->startWidth, 5);
    line->StartDrawPath({0, 0, line->z}, {0, 0, line->outlineZ});
    // With segments of 6, a drag to x = 7 fixes a point: the stroke becomes (0, 0), (7, 0), (7,
    // 0), the last being the new moving point, and the renderer shows all three.
    line->DrawPath({7, 0, line->z}, {7, 0, line->outlineZ});
    EXPECT_EQ(line->line->positionCount(), 3);
    line->CreateColliderWithPoints();
    // Capsules take half the outline's width, 5 / 2 = 2.5, rather than half the stroke's.
    EXPECT_FLOAT_EQ(line->GetComponent<ChipmunkCollider>()->gizmoLines()[0].radius, 2.5f);

    GameObject* ground = GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetComponent<FluidCollider>()->polygon, ground->GetComponent<PolygonCollider2D>());
    EXPECT_EQ(ground->GetComponent<ChipmunkCollider>()->gizmoPolygons().size(), 2u);
    ASSERT_NE(GameObject::Find("shadow"), nullptr);
    // Ground sits at z = 22 and its shadow 5 behind it, at 27; x and y are the ground's position
    // plus the shadow offset.
    EXPECT_EQ(GameObject::Find("shadow")->transform()->position(), (Vec3{2, -103, 27}));
    auto* ledge = GameObject::Find("Ledge")->GetComponent<ChipmunkCollider>();
    EXPECT_FALSE(ledge->showDecomposition);
    EXPECT_EQ(ledge->gizmoPolygons().size(), 1u);
}
