/*
 * Collects helpers for plane geometry, easing, random picks, number text, textures and sprites.
 * The winding tests and EnsureClockwise share one edge sum, and the point-to-line distances build
 * on the closest-point functions. Both money formatters pass a table of steps to one routine,
 * which leaves the digits to FormatHashPattern. FadeTo is a coroutine that holds its image pointer
 * across frames, so the image must outlive the fade.
 */
#include "drawing/Utils.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include "platform/render/DebugLines.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Files.h"
#include "platform/ui/Image.h"

namespace {
// One edge's share of the winding sum: the product in float, as the sum's callers expect.
double EdgeTerm(float x1, float y1, float x2, float y2) { return (double)((x2 - x1) * (y1 + y2)); }

// The sum is twice the signed area. For (0,0), (0,1), (1,1), (1,0) the terms are 0, 2, 0, 0, so
// the unit square in this order gives 2 and counts as clockwise. With no points the loop is
// skipped and the modulo by zero is never reached.
template <class P> double WindingSum(std::span<const P> points) {
    double sum = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % n];
        sum += EdgeTerm(a.x, a.y, b.x, b.y);
    }
    return sum;
}

// Reversing the order flips the sign of the sum, so one reversal is enough. The caller's own
// vector is changed and returned.
template <class P> std::vector<P>& EnsureClockwiseImpl(std::vector<P>& v) {
    if (WindingSum(std::span<const P>(v)) <= 0) std::reverse(v.begin(), v.end());
    return v;
}

// Above this the money strings give up on digits.
constexpr double kMoneyLimit = 5.393079404586947e307;

// One row of a money table. Rows must be sorted by rising `below`, because the first one that fits
// is used.
struct MoneyStep {
    double below;   // the step applies to values under this (the last one up to kMoneyLimit)
    double divisor;
    int decimals;   // of the "#", "#.#" or "#.##" pattern
    const char* suffix;
};

std::string MoneyString(double value, std::span<const MoneyStep> steps) {
    if (std::isnan(value) || value < 0) return "";
    if (value > kMoneyLimit) return "infinity";
    // Cuts the fraction off instead of rounding: 999.99 gives 999. Zero is handled here too and
    // prints as 0, where the pattern would give an empty string.
    if (value < 1000) return fmt::format("{}", (long long)value);
    // The last row is also taken when the value equals kMoneyLimit, which passes the check above
    // but is not below the row's bound.
    for (const MoneyStep& s : steps)
        if (value < s.below || &s == &steps.back())
            return Utils::FormatHashPattern(value / s.divisor, s.decimals) + s.suffix;
    return "";
}
} // namespace

bool Utils::IsClockwise(Vec3 a, Vec3 b, Vec3 c) {
    const Vec2 p[3] = {a.xy(), b.xy(), c.xy()};
    return WindingSum(std::span<const Vec2>(p)) > 0;
}

bool Utils::IsClockwise(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Vec2 p[4] = {a, b, c, d};
    return WindingSum(std::span<const Vec2>(p)) > 0;
}

bool Utils::IsClockwisePolygon(std::span<const Vec2> polygon) { return WindingSum(polygon) > 0; }

std::vector<Vec3>& Utils::EnsureClockwise(std::vector<Vec3>& vertices) { return EnsureClockwiseImpl(vertices); }
std::vector<Vec2>& Utils::EnsureClockwise(std::vector<Vec2>& vertices) { return EnsureClockwiseImpl(vertices); }

// Shoelace formula, with the modulo closing the chain. For (0,0), (2,0), (2,1) the terms are 0, 2,
// 0, so the area is 1; the absolute value makes the winding irrelevant.
float Utils::CalcPolygonArea(std::span<const Vec2> verts) {
    float a = 0;
    const size_t n = verts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = verts[i], q = verts[(i + 1) % n];
        a += p.x * q.y - p.y * q.x;
    }
    return std::fabs(a * 0.5f);
}

float Utils::CalcPolygonArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs(0.5f * ((a.x * b.y - a.y * b.x) + (b.x * c.y - b.y * c.x) + (c.x * a.y - a.x * c.y)));
}

// Counts the edges crossed by a ray from p towards positive x; an odd count means inside. For
// (0.5, 0.5) in the unit square only the right side lies ahead, so there is one crossing.
bool Utils::PolygonContainsPoint(std::span<const Vec2> poly, Vec2 p) {
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 vi = poly[i], vj = poly[j];
        // The half-open ranges count a corner shared by a rising and a falling edge consistently
        // and skip horizontal edges, so the division below never has a zero divisor.
        if ((vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y)) {
            float x = vi.x + (p.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float Utils::distance(Vec2 a, Vec2 b) { return std::sqrt(distanceSqr(a, b)); }

float Utils::distanceSqr(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Vec2 Utils::closestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len = Vec2::Dot(ab, ab);
    if (len == 0) return a;
    // `len` is the squared length, so the quotient is the fraction of the way from a to b. With a
    // = (0,0), b = (4,0), p = (6,3) it is 24 / 16 = 1.5, clamped to 1, which gives b.
    return a + ab * Mathf::Clamp01(Vec2::Dot(p - a, ab) / len);
}

Vec2 Utils::closestPointOnInfinityLine(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len = Vec2::Dot(ab, ab);
    if (len == 0) return a;
    // Without the clamp the result may lie beyond either end: the points a = (0,0), b = (4,0), p =
    // (6,3) give (6,0).
    return a + ab * (Vec2::Dot(p - a, ab) / len);
}

float Utils::distanceBetweePointAndSegment(Vec2 a, Vec2 b, Vec2 p) { return distance(p, closestPointOnLineSegment(a, b, p)); }

float Utils::distanceBetweePointAndInfinityLine(Vec2 a, Vec2 b, Vec2 p) {
    return distance(p, closestPointOnInfinityLine(a, b, p));
}

// Solves the two line equations by determinants. The lines (0,0)–(2,2) and (0,2)–(2,0) give d =
// -8, A = 0, B = -4 and so p = (1,1).
bool Utils::Line2LineIntersection(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2, Vec2& p) {
    p = {0, 0};
    float d = (a1.x - b1.x) * (a2.y - b2.y) - (a1.y - b1.y) * (a2.x - b2.x);
    // The determinant d also vanishes when the lines coincide or when one of them is given by two
    // equal points.
    if (Mathf::Approximately(d, 0.0f)) return false;
    float A = a1.x * b1.y - a1.y * b1.x;
    float B = a2.x * b2.y - a2.y * b2.x;
    p.x = (A * (a2.x - b2.x) - (a1.x - b1.x) * B) / d;
    p.y = (A * (a2.y - b2.y) - (a1.y - b1.y) * B) / d;
    return true;
}

Vec2 Utils::rotateVector2(Vec2 p, Vec2 anchor, float radians) {
    Vec2 v = p - anchor;
    float c = (float)std::cos((double)radians), s = (float)std::sin((double)radians);
    return anchor + Vec2{v.x * c - v.y * s, v.y * c + v.x * s};
}

float Utils::SignedAngle(Vec2 from, Vec2 to) {
    float denominator = (float)std::sqrt((double)(from.sqrMagnitude() * to.sqrMagnitude()));
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Vec2::Dot(from, to) / denominator, -1.0f, 1.0f);
    float angle = (float)std::acos((double)dot) * kRad2Deg;
    float cross = from.x * to.y - from.y * to.x;
    // Exactly opposite directions have a zero cross product and give +180.
    return cross >= 0 ? angle : -angle;
}

// Callers must use the returned reference: for short input it is polyPoints itself and `reduced`
// is left untouched. The two arguments must be different vectors, because `reduced` is cleared
// before polyPoints is read.
const std::vector<Vec2>& Utils::ReducePoints(const std::vector<Vec2>& polyPoints, float minDist, float minAngle,
                                             std::vector<Vec2>& reduced) {
    const size_t n = polyPoints.size();
    if (n <= 3) return polyPoints;
    reduced.clear();
    reduced.push_back(polyPoints[0]);
    for (size_t k = 1; k < n; ++k) {
        const Vec2 last = reduced.back(), p = polyPoints[k], next = polyPoints[(k + 1) % n];
        // The angle is measured at the last kept point, between the directions to p and to the
        // point after p. From (0,0) with p = (10,0) and next = (10,10) it is 45 degrees, although
        // the outline turns by 90 at p.
        if (distance(last, p) >= minDist && std::fabs(SignedAngle(p - last, next - last)) >= minAngle)
            reduced.push_back(p);
    }
    // The outline is closed, so the gap between its last and first kept points has to respect
    // minDist as well.
    if (distance(reduced.front(), reduced.back()) < minDist) reduced.pop_back();
    return reduced;
}

// Rates above 1 start slowly here and quickly in EaseOut: at t = 0.5 and rate 2 the results are
// 0.25 and about 0.71.
float Utils::EaseIn(float t, float rate) { return (float)std::pow((double)t, (double)rate); }
float Utils::EaseOut(float t, float rate) { return (float)std::pow((double)t, 1.0 / (double)rate); }

float Utils::EaseInOut(float t) {
    // The exponentials do not quite reach the ends: t = 0 would give 0.5 × 2^-10, about 0.0005, so
    // both ends are returned as they are.
    if (Mathf::Approximately(t, 0.0f) || Mathf::Approximately(t, 1.0f)) return t;
    float u = 2 * t - 1;
    if (t < 0.5f) return 0.5f * (float)std::pow(2.0, (double)(10 * u));
    return 0.5f * (2 - (float)std::pow(2.0, (double)(-10 * u)));
}

// With whole-number draws a fraction acts like the next integer up: 0.5 accepts only the draw 0,
// which is 1 in 100.
bool Utils::probability(float percent) { return Random::Range(0, 100) < percent; }

// The weights need not add up to 1. With weights 1 and 3 and r = 2.5, the first is passed, r drops
// to 1.5, and index 1 is chosen.
float Utils::Choose(std::span<const float> probs) {
    float total = 0;
    for (float w : probs) total += w;
    float r = Random::value() * total;
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return (float)i;
        r -= probs[i];
    }
    // Reached when rounding leaves r at or above the last weight, or when all weights are zero. An
    // empty list gives -1.
    return (float)probs.size() - 1;
}

std::string Utils::FormatHashPattern(double value, int maxDecimals) {
    // 15 significant digits first, exactly as the platform does before it applies a custom pattern.
    char buf[40];
    // The value must be finite, because the text for infinity or NaN has no exponent part for the
    // search below to find.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string digits;
    for (const char* c = buf; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (digits.find_first_not_of('0') == std::string::npos) return "";

    // digits = d0 d1 ... d14 with value = d0.d1d2... × 10^exponent; keep the integer digits and
    // maxDecimals more, rounding half away from zero on the next digit.
    int keep = exponent + 1 + maxDecimals;
    // Even the first significant digit lies more than one place past the last shown one: 0.04
    // without decimals has exponent -2, so keep is -1.
    if (keep < 0) return "";
    if (keep < (int)digits.size()) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            // Carries through trailing nines. 999.96 with one decimal keeps 9999, rounds up to
            // 0000 and gets a leading 1 and a higher exponent, which prints 1000. With keep = 0
            // there is nothing to carry through, and 0.06 becomes .1.
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Place the decimal point; digits beyond the 15 significant ones are zeros.
    const int intDigits = exponent + 1;
    std::string whole, fraction;
    for (int i = 0; i < intDigits; ++i) whole += i < (int)digits.size() ? digits[i] : '0';
    // For 0.05 with two decimals intDigits is -1, so one zero goes in before the 5 and the result
    // is .05, with no zero before the point.
    for (int i = intDigits; i < 0; ++i) fraction += '0';  // the zeros right after the point of 0.0x
    for (int i = std::max(intDigits, 0); i < (int)digits.size(); ++i) fraction += digits[i];
    if ((int)fraction.size() > maxDecimals) fraction.resize(maxDecimals);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty() && fraction.empty()) return "";
    return fraction.empty() ? whole : whole + "." + fraction;
}

// Thousands and millions each have two rows, so the decimal is dropped as the number grows: 1,234
// gives 1.2K but 12,345 gives 12K.
std::string Utils::getMoneyStringShort(double value) {
    static const MoneyStep kSteps[] = {
        {1e4, 1e3, 1, "K"}, {1e6, 1e3, 0, "K"},   {1e8, 1e6, 1, "M"},  {1e9, 1e6, 0, "M"},
        {1e12, 1e9, 1, "B"}, {1e15, 1e12, 1, "MB"}, {kMoneyLimit, 1e15, 1, "GB"},
    };
    return MoneyString(value, kSteps);
}

// Shows two decimals from a million up: 1,234,567 gives 1.23M, where the short form gives 1.2M.
std::string Utils::getMoneyString(double value) {
    static const MoneyStep kSteps[] = {
        {1e6, 1e3, 1, "K"}, {1e9, 1e6, 2, "M"}, {1e12, 1e9, 2, "B"}, {kMoneyLimit, 1e12, 2, "MB"},
    };
    return MoneyString(value, kSteps);
}

std::shared_ptr<Texture2D> Utils::LoadTexture(const std::string& path) {
    std::string contents;
    // A missing or unreadable file returns null without a message here; only undecodable contents
    // are logged below.
    if (!Files::Exists(path) || !Files::ReadAll(path, contents)) return nullptr;
    const std::vector<uint8_t> bytes(contents.begin(), contents.end());
    auto texture = std::make_shared<Texture2D>(2, 2, TextureFormat::RGB24, false);
    if (!texture->LoadImage(bytes)) {
        Log::Warning("LoadTexture: {} is not a PNG or JPEG picture", path);
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> Utils::ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight) {
    auto result = std::make_shared<Texture2D>(targetWidth, targetHeight, source.format(), false);
    ScaleTexture(*result, source, targetWidth, targetHeight);
    return result;
}

void Utils::ScaleTexture(Texture2D& result, const Texture2D& source, int targetWidth, int targetHeight) {
    const int sw = source.width(), sh = source.height();
    const int count = result.width() * result.height();
    std::vector<ColorF> pixels(count);
    for (int i = 0; i < count; ++i) {
        // targetWidth splits the running index into column and row, so it has to equal the width
        // of `result` for the rows to line up.
        int x = i % targetWidth, y = i / targetWidth;
        // The factors as written sample pixel corners (x / targetWidth), not centres.
        float u = (1.0f / sw) * ((float)sw / targetWidth) * x;
        float v = (1.0f / sh) * ((float)sh / targetHeight) * y;
        pixels[i] = source.GetPixelBilinear(u, v);
    }
    result.SetPixels(pixels);
    result.Apply();
}

// A size of (100, 50) at scale (2, 2) and position (300, 200) gives a 200 × 100 rectangle with its
// corner at (200, 150). Rotation is not taken into account.
Rect Utils::GetScreenRect(const Transform& transform, Vec2 rectSize) {
    Vec3 scale = transform.lossyScale();
    Vec2 size{rectSize.x * scale.x, rectSize.y * scale.y};
    Vec2 position = transform.position().xy() - size * 0.5f;
    return {position.x, position.y, size.x, size.y};
}

Routine Utils::FadeTo(Image* image, float a, float duration) {
    float elapsed = 0;
    const float start = image->color.a;
    co_await EndOfFrame();
    for (;;) {
        elapsed += Time::deltaTime;
        float t = Mathf::Clamp01(elapsed / duration);
        // The colour is read again at each step and only alpha is replaced, so changes made
        // elsewhere to red, green and blue during the fade are kept.
        ColorF c = image->color;
        c.a = start + (a - start) * t;
        image->color = c;
        // Tested after the write, so the step that reaches the full duration is still applied.
        if (!(elapsed < duration)) break;
        co_await EndOfFrame();
    }
}

SpriteRenderer* Utils::CreateSpriteClone(const SpriteRenderer& src, Transform* parent) {
    GameObject* clone = GameObject::Create("clone", parent ? parent->gameObject()->scene() : nullptr);
    clone->transform()->SetParent(parent, false);
    // The source's world z becomes the clone's local z, so the two depths agree only if the parent
    // adds no z offset, scaling or tilt. In x and y the clone sits at the parent's origin.
    clone->transform()->SetLocalPosition({0, 0, src.transform()->position().z});
    clone->transform()->SetLocalRotation(Quat{});
    clone->transform()->SetLocalScale({1, 1, 1});
    auto* renderer = clone->AddComponent<SpriteRenderer>();
    renderer->sharedMaterial = src.sharedMaterial;
    renderer->sprite = src.sprite;
    renderer->drawMode = src.drawMode;
    renderer->tileMode = src.tileMode;
    renderer->size = src.size;
    renderer->SetEnabled(src.enabled());
    return renderer;
}

// Two sides start at each of two opposite corners: left and bottom are drawn at the box's lowest
// z, right and top at its highest.
void Utils::DrawBoundsGizmo(const Bounds& bb, ColorF color) {
    const Vec3 min = bb.min(), max = bb.max(), size = bb.size();
    DebugLines::Add(min, min + Vec3{0, size.y, 0}, color);
    DebugLines::Add(min, min + Vec3{size.x, 0, 0}, color);
    DebugLines::Add(max, max - Vec3{0, size.y, 0}, color);
    DebugLines::Add(max, max - Vec3{size.x, 0, 0}, color);
}
