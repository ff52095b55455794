#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "../platform/EngineTest.h"
#include "app/GameApp.h"
#include "app/ScreenGallery.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/ScrollPager.h"
#include "screens/TopKeys.h"

// Every screen of the gallery, in each of its states, laid out at the shapes players hold, from a 3:4
// tablet to a 9:21 phone: no two visible controls or texts may cover each other and none may leave the
// screen. Runs headless: layout needs no GL, only the fonts' metrics.
namespace {
struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{768, 1024}, {600, 800}, {540, 960}, {1080, 2340}};
// Seconds into a screen's story at which it is checked: opened and settled, then after the delayed
// offers (a declined chest room's "No, thanks" grows in five seconds after its last key).
constexpr float kChecks[] = {2.5f, 6.0f, 11.5f};
// Pixels two boxes may share (antialiased edges, a button's shadow) before they count as overlapping.
constexpr float kTolerance = 2;

struct Element {
    std::string path;
    const Transform* t;
    const Canvas* canvas;
    Rect box;  // screen pixels
};

std::string PathOf(const Transform* t) {
    std::string p = t->gameObject()->name;
    for (const Transform* u = t->parent(); u; u = u->parent()) p = u->gameObject()->name + "/" + p;
    return p;
}

bool Below(const Transform* child, const Transform* ancestor) {
    for (const Transform* u = child->parent(); u; u = u->parent())
        if (u == ancestor) return true;
    return false;
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const Canvas* RootCanvas(const Transform* t) {
    const Canvas* root = nullptr;
    for (const Transform* u = t; u; u = u->parent())
        if (auto* c = u->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// The box an element shows in: a text's laid-out lines, anything else its rectangle; cut by the masks
// above it. Empty when nothing of it shows.
Rect VisibleBox(const RectTransform* r, const Text* text) {
    Rect box = r->screenRect();
    if (text) {
        Rect local = r->rect();
        Vec2 extent = text->preferredSize();
        int a = (int)text->alignment;
        float x = a % 3 == 0 ? local.x : a % 3 == 1 ? local.x + (local.width - extent.x) / 2 : local.xMax() - extent.x;
        float y = a / 3 == 0 ? local.yMax() - extent.y : a / 3 == 1 ? local.y + (local.height - extent.y) / 2 : local.y;
        Affine2D m = r->localToScreen();
        Vec2 p0 = m.Apply({x, y}), p1 = m.Apply({x + extent.x, y + extent.y});
        box = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
    }
    for (const Transform* u = r->transform()->parent(); u; u = u->parent())
        if (u->gameObject()->GetComponent<RectMask>())
            if (auto* mask = u->gameObject()->GetComponent<RectTransform>()) box = Intersect(box, mask->screenRect());
    return box;
}

bool Shows(const Graphic* g) {
    if (!g || !g->isActiveAndEnabled()) return false;
    for (const Transform* u = g->transform(); u; u = u->parent()) {
        Vec3 s = u->localScale();
        if (std::abs(s.x) < 0.05f || std::abs(s.y) < 0.05f) return false;
    }
    return g->color.a * g->tint.a >= 0.05f;
}

class ScreenLayoutTest : public EngineTest {
protected:
    std::filesystem::path dir;

    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    void Open(const std::string& screen, Size size) {
        ResetEngine();
        dir = std::filesystem::temp_directory_path() / ("pourline-layout-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(DataFolder::SetPath(dir.string()));
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
        Screen::width = size.width;
        Screen::height = size.height;
        UserProgress::ResetInstance();
        SkinsManager::ResetInstance();
        GameApp::InstallEngine();
        OrvexApp::init();
        ScreenGallery::screen = screen;
        SceneManager::LoadSceneAsync("ScreenGallery");
    }

    /// What the player sees: visible buttons, texts, page-dot rows and the key row, on the canvases a
    /// full-screen backdrop does not hide.
    static std::vector<Element> Visible() {
        const std::vector<Canvas*> canvases = Canvas::SortedRootCanvases();
        // A canvas whose backdrop covers the whole screen hides every canvas drawn before it.
        size_t first = 0;
        const Rect screen{0, 0, (float)Screen::width, (float)Screen::height};
        for (Image* image : GameObject::FindObjectsOfType<Image>(false)) {
            if (!Shows(image) || image->color.a < 0.5f) continue;
            Rect r = image->rectTransform()->screenRect();
            if (Intersect(r, screen).width < screen.width - 1 || Intersect(r, screen).height < screen.height - 1) continue;
            auto at = std::find(canvases.begin(), canvases.end(), RootCanvas(image->transform()));
            if (at != canvases.end()) first = std::max(first, (size_t)(at - canvases.begin()));
        }
        std::vector<Element> out;
        auto add = [&](const Component* c, const Text* text) {
            const Canvas* canvas = RootCanvas(c->transform());
            auto at = std::find(canvases.begin(), canvases.end(), canvas);
            if (at == canvases.end() || (size_t)(at - canvases.begin()) < first) return;
            auto* r = c->GetComponent<RectTransform>();
            Rect box = VisibleBox(r, text);
            if (box.width <= 0 || box.height <= 0) return;
            out.push_back({PathOf(c->transform()), c->transform(), canvas, box});
        };
        for (Button* b : GameObject::FindObjectsOfType<Button>(false))
            if (Shows(b->GetComponent<Graphic>())) add(b, nullptr);
        for (Text* t : GameObject::FindObjectsOfType<Text>(false)) {
            if (!Shows(t) || t->text.empty()) continue;
            const_cast<Text*>(t)->Rebuild();
            add(t, t);
        }
        for (ScrollPager* p : GameObject::FindObjectsOfType<ScrollPager>(false))
            if (p->pager && p->pager->gameObject()->activeInHierarchy() && p->pageCount() > 1) add(p->pager->gameObject()->GetComponent<RectTransform>(), nullptr);
        if (TopKeys::Instance && TopKeys::Instance->gameObject()->activeInHierarchy()) add(TopKeys::Instance, nullptr);
        return out;
    }

    static std::vector<std::string> Faults() {
        std::vector<Element> all = Visible();
        std::vector<std::string> faults;
        const Rect screen{0, 0, (float)Screen::width, (float)Screen::height};
        for (const Element& e : all) {
            Rect in = Intersect(e.box, screen);
            if (in.width < e.box.width - kTolerance || in.height < e.box.height - kTolerance)
                faults.push_back(e.path + " leaves the screen");
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Element &a = all[i], &b = all[j];
                if (a.t == b.t || Below(a.t, b.t) || Below(b.t, a.t)) continue;
                Rect both = Intersect(a.box, b.box);
                if (both.width > kTolerance && both.height > kTolerance) faults.push_back(a.path + " overlaps " + b.path);
            }
        return faults;
    }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsEveryShapeWithoutOverlap) {
    for (const std::string& screen : ScreenGallery::Names())
        for (Size size : kSizes) {
            Open(screen, size);
            float at = 0;
            std::vector<std::string> seen;
            for (float check : kChecks) {
                Frames((int)((check - at) * 60));
                at = check;
                for (const std::string& fault : Faults()) {
                    if (std::find(seen.begin(), seen.end(), fault) != seen.end()) continue;
                    seen.push_back(fault);
                    ADD_FAILURE() << screen << " at " << size.width << "x" << size.height << ", " << check << " s: " << fault;
                }
            }
            EngineContext::Reset();
        }
}
} // namespace
