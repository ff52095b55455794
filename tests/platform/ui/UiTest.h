#pragma once
#include "../EngineTest.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

/// A headless engine with the event router installed and helpers to build user-interface trees in code.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Reset();
        EventSystem::Install();
        SetScreen(540, 960);
    }
    void TearDown() override {
        EventSystem::Reset();
        EngineTest::TearDown();
    }
    static void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    /// A canvas made for 540 × 960 that matches width (0) or height (1).
    static Canvas* MakeCanvas(const char* name = "Canvas", float match = 0, int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        CanvasScaler* scaler = o->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({540, 960});
        scaler->SetMatchWidthOrHeight(match);
        Canvas* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    /// A child rectangle of `size` at `position` from the parent's centre.
    static RectTransform* MakeRect(Component* parent, const char* name, Vec2 position, Vec2 size) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchoredPosition(position);
        r->SetSizeDelta(size);
        return r;
    }
    static void Pointer(PointerEvent::Kind kind, Vec2 at) { EventSystem::Process({kind, at}); }
};
