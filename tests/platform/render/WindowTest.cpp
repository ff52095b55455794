/*
 * Exercises the SDL window and the frame loop, mostly against a 32 x 32 offscreen drawable. The
 * rendering tests open the app through the fixture, skip themselves when no GL context can be had,
 * then install the graphics and record which frames a camera draws. The event tests push hand-made
 * SDL events into SDL's queue, let the window's PollEvents drain it and read the outcome from
 * Input. That state is shared, so batches of key and pointer events begin with Input::BeginFrame.
 */
#include <SDL.h>
#include <fmt/format.h>
#include <string>
#include <vector>
#include "../EngineTest.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraListener.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Window.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace {
// Counts the frames its camera really rendered.
class RenderCounter : public ComponentOf<RenderCounter>, public CameraListener {
public:
    // Holds frame numbers rather than a bare count, so a test can tell which frame was drawn as
    // well as how many.
    std::vector<int> frames;
    void OnPreRender(Camera&) override { frames.push_back(Time::frameCount); }
};

class WindowTest : public EngineTest {
protected:
    // The test programs run with SDL's offscreen driver, which is what SDL falls back to without a display.
    bool OpenOffscreen(AppOptions o) {
        // The options come in by value: the caller's frames setting passes through, while the size
        // and the two offscreen switches are forced here.
        o.headless = true;
        o.offscreenRender = true;
        o.width = 32;
        o.height = 32;
        // Logging is silenced across Init alone. The result is kept in ok so that it is turned
        // back on whether or not Init succeeded.
        Log::SetQuiet(true);
        const bool ok = App::Instance().Init(o) && Graphics::available();
        Log::SetQuiet(false);
        return ok;
    }
    void TearDown() override {
        // Runs after skipped tests too, and after tests that did not call Install, so Shutdown has
        // to cope with graphics that were not set up.
        Graphics::Shutdown();
        EngineTest::TearDown();
    }
};
} // namespace

TEST_F(WindowTest, AVisibleWindowWithoutADisplayFailsAtOnceAndSaysWhatToDo) {
    Window window;
    std::string error;
    EXPECT_FALSE(window.Open(32, 32, false, &error));
    // Fragments are matched, so the wording may change as long as the message names the cause and
    // the option to use.
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_FALSE(Window::contextAlive());
}

TEST_F(WindowTest, AHeadlessRunOfKnownLengthRendersOnlyItsLastFrame) {
    AppOptions o;
    o.frames = 5;
    if (!OpenOffscreen(o)) GTEST_SKIP() << "no GL context here";
    Graphics::Install();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>();
    RenderCounter* counter = cameraObject->AddComponent<RenderCounter>();
    int frames = 0;
    // The hook refers to the local count, so no frame may run once this test body has returned.
    App::Instance().AddHook(FramePhase::Update, [&] { ++frames; });
    EXPECT_EQ(App::Instance().Run(), 0);
    EXPECT_EQ(frames, 5) << "every frame still simulates";
    // Time::frameCount still holds the last frame's number after Run returns. Comparing with a
    // one-element vector proves both that a single frame was drawn and that it was the last.
    EXPECT_EQ(counter->frames, (std::vector<int>{Time::frameCount}));
    // Frames driven one by one (render tests, benches) all render.
    App::Instance().RunFrame(App::kFixedFrameTime);
    EXPECT_EQ(counter->frames.size(), 2u);
}

TEST_F(WindowTest, AHeadlessRunThatQuitsEarlyStillDrawsItsFinalFrame) {
    AppOptions o;
    o.frames = 10;
    if (!OpenOffscreen(o)) GTEST_SKIP() << "no GL context here";
    Graphics::Install();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>();
    RenderCounter* counter = cameraObject->AddComponent<RenderCounter>();
    App::Instance().AddHook(FramePhase::Update, [] {
        // Quit is requested in frame 3's Update, before that frame reaches its render phase, so
        // frame 3 can still be drawn as the final one. Frames 1 and 2 leave no entry.
        if (Time::frameCount == 3) App::Instance().Quit();
    });
    EXPECT_EQ(App::Instance().Run(), 0);
    EXPECT_EQ(counter->frames, (std::vector<int>{3}));
}

TEST_F(WindowTest, KeyEventsArriveAsTheEnginesKeysAndClosingEndsTheRun) {
    if (!OpenOffscreen({})) GTEST_SKIP() << "no GL context here";
    struct Case {
        SDL_Keycode code;
        KeyCode expected;
    };
    const Case cases[] = {
        {SDLK_s, KeyCode::S},     {SDLK_a, KeyCode::A},        {SDLK_z, KeyCode::Z},           {SDLK_7, KeyCode::Digit7},
        {SDLK_TAB, KeyCode::Tab}, {SDLK_F12, KeyCode::F12},    {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LEFT, KeyCode::Left},
        {SDLK_DELETE, KeyCode::Delete}, {SDLK_MINUS, KeyCode::Minus}, {SDLK_EQUALS, KeyCode::Equals},
        {SDLK_LEFTBRACKET, KeyCode::LeftBracket}, {SDLK_COMMA, KeyCode::Comma},
    };
    for (const Case& c : cases) {
        Input::BeginFrame();
        // Zeroed, so the event carries no modifier and no repeat; the check below that Control is
        // not held relies on it.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.code;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // Moves the pushed event from SDL's queue to Input; without this call the key checks would
        // find nothing.
        EXPECT_TRUE(App::Instance().window()->PollEvents([](bool) {}));
        EXPECT_TRUE(Input::GetKeyDown(c.expected)) << SDL_GetKeyName(c.code);
        EXPECT_FALSE(Input::GetKeyDownWithControl(c.expected)) << SDL_GetKeyName(c.code);
    }
    // Ctrl+Z is Z pressed with Control held; taken keys are gone for whatever runs after.
    Input::BeginFrame();
    SDL_Event undo{};
    undo.type = SDL_KEYDOWN;
    undo.key.keysym.sym = SDLK_z;
    // The modifier travels in the Z event itself, so no separate event for the Control key is
    // pushed first.
    undo.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&undo);
    App::Instance().window()->PollEvents([](bool) {});
    EXPECT_TRUE(Input::GetKeyDownWithControl(KeyCode::Z));
    Input::TakeKeys();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Z));
    EXPECT_FALSE(Input::GetKeyDownWithControl(KeyCode::Z));
    // A held key's repeats are not new presses.
    Input::BeginFrame();
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.keysym.sym = SDLK_r;
    held.key.repeat = 1;
    SDL_PushEvent(&held);
    App::Instance().window()->PollEvents([](bool) {});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // This waits in SDL's queue until RunFrame polls it.
    SDL_PushEvent(&quit);
    int frames = 0;
    App::Instance().AddHook(FramePhase::Update, [&] { ++frames; });
    // The frame that receives the quit still runs its Update, which gives the count of 1. Run then
    // finds the quit already requested and returns 0 without another frame.
    App::Instance().RunFrame(App::kFixedFrameTime);
    EXPECT_TRUE(App::Instance().quitRequested());
    EXPECT_EQ(App::Instance().Run(), 0);
    EXPECT_EQ(frames, 1) << "a closed window runs no more frames";
}

TEST_F(WindowTest, PointerEventsKeepTheirOwnPositionsAndFingerCounts) {
    if (!OpenOffscreen({})) GTEST_SKIP() << "no GL context here";
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events keep x and y in different members of the SDL_Event union, so
        // the coordinates must go to the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    };
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse's pixels.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        return e;
    };
    // One frame's worth of queued events, as a fast hand gives them: each keeps where it happened.
    Input::BeginFrame();
    for (SDL_Event e : {mouse(SDL_MOUSEBUTTONDOWN, 2, 30), mouse(SDL_MOUSEMOTION, 8, 30), mouse(SDL_MOUSEMOTION, 14, 28),
                        mouse(SDL_MOUSEBUTTONUP, 20, 26), finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f),
                        finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
                        finger(SDL_FINGERUP, 2, 0.75f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f)})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_TRUE(App::Instance().window()->PollEvents([](bool) {}));
    std::vector<std::string> seen;
    // Indexing "pdr" by kind gives p, d or r for press, drag and release, which needs the enum to
    // number them 0, 1 and 2.
    for (const PointerEvent& e : Input::events())
        seen.push_back(fmt::format("{}{},{}/{}", "pdr"[(int)e.kind], e.position.x, e.position.y, e.touchCount));
    // Pixels from the lower-left corner of the 32 x 32 drawable; a lifting finger is still counted.
    EXPECT_EQ(seen, (std::vector<std::string>{"p2,2/1", "d8,2/1", "d14,4/1", "r20,6/1", "p8,16/1", "p24,16/2", "d16,16/2",
                                              "r24,16/2", "r16,24/1"}));
}
