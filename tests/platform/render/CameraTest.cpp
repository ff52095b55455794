// Camera conversions need no GL: the fluid manager and the touch input use them headless.
#include <gtest/gtest.h>
#include "../EngineTest.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::width = 540;
        Screen::height = 960;
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 284;
    }
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenWorldRoundTripWithMovedCamera) {
    camera->transform()->SetPosition({30, -12, -10});
    for (Vec3 s : {Vec3{0, 0, 10}, Vec3{540, 960, 10}, Vec3{123.5f, 701.25f, 10}}) {
        Vec3 w = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(w.z, 0, 1e-4f);  // 10 in front of a camera at z = -10
        Vec3 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 1e-3f);
        EXPECT_NEAR(back.y, s.y, 1e-3f);
        EXPECT_NEAR(back.z, s.z, 1e-4f);
    }
    // The screen's centre is the camera's position; its top edge is orthographicSize above it.
    Vec3 centre = camera->ScreenToWorldPoint({270, 480, 10});
    EXPECT_NEAR(centre.x, 30, 1e-3f);
    EXPECT_NEAR(centre.y, -12, 1e-3f);
    Vec3 top = camera->ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(top.y, -12 + 284, 1e-3f);
    EXPECT_NEAR(top.x, 30 + 284 * 540.0f / 960.0f, 1e-3f);
}

TEST_F(CameraTest, ViewportFollowsTheTargetTextureAspect) {
    RenderTexture target(100, 100);
    camera->targetTexture = &target;
    EXPECT_EQ(camera->pixelWidth(), 100);
    Vec3 corner = camera->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(corner.x, 284, 1e-3f);  // square target: as wide as it is tall
    Vec3 v = camera->WorldToViewportPoint({142, -142, 0});
    EXPECT_NEAR(v.x, 0.75f, 1e-5f);
    EXPECT_NEAR(v.y, 0.25f, 1e-5f);
}

TEST_F(CameraTest, RotatedCameraRoundTrips) {
    camera->transform()->SetEulerAngles({0, 0, 90});
    Vec3 w = camera->ViewportToWorldPoint({1, 0.5f, 5});
    // With the camera turned 90° the screen's right edge points up in the world.
    EXPECT_NEAR(w.x, 0, 1e-2f);
    EXPECT_NEAR(w.y, 284 * 540.0f / 960.0f, 1e-2f);
    Vec3 v = camera->WorldToViewportPoint(w);
    EXPECT_NEAR(v.x, 1, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
}

TEST_F(CameraTest, FitOrthographicSizeFollowsTallScreens) {
    // height / width × 160 with a floor of 284: a 16:9 phone is a hair above the floor.
    struct Case { int w, h; float expected; };
    for (Case c : {Case{1080, 1920, 284.444f}, Case{1125, 2436, 346.453f}, Case{1920, 1080, 284}, Case{1000, 1775, 284}}) {
        Screen::width = c.w;
        Screen::height = c.h;
        EXPECT_NEAR(Camera::FitOrthographicSize(284, 320), c.expected, 1e-3f) << c.w << "x" << c.h;
    }
}

TEST_F(CameraTest, MainIsTheLowestDepthEnabledCamera) {
    Camera* ui = GameObject::Create("UI Camera")->AddComponent<Camera>();
    ui->depth = 10;
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), ui);
    GameObject::Destroy(ui->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}
