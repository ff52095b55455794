/*
 * Draws the openness of levels as an SVG bar chart and turns it into a PNG. Svg places everything
 * through two mappings, x from play position and y from openness, and paints the phase bands and
 * aims first, then the axis and the bars, so that later shapes lie on top. Write saves this text
 * and then loads the saved file as a texture, so the PNG depends on the SVG being on disk. AimAt
 * supplies both a phase's dashed line and the limit past which a bar turns red.
 */
#include "app/RampPlot.h"
#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/render/VectorArt.h"

namespace {
constexpr int kWidth = 1200, kHeight = 560;
// These margins leave a plot of 1110 by 420 pixels, from y 70 at the top to y 490 at the base
// line.
constexpr int kLeft = 70, kRight = 20, kTop = 70, kBottom = 70;
// Openness above this is drawn at the top with its figure: the opening levels may be far more open.
constexpr double kTopOpenness = 0.30;
// A level is fair when this many of its nudged solutions still win.
constexpr int kFairWins = 4;

struct Phase {
    int first, last;
    const char* name;
};
// Both ends are inclusive and the phases follow without gaps. Svg asks AimAt only for a phase's
// first position, so the borders here and the limits in AimAt must change together.
constexpr Phase kPhases[] = {{1, 12, "teach"}, {13, 24, "test"}, {25, 34, "combine"}, {35, 57, "master"}};
} // namespace

// An aim of 1.0 cannot be exceeded by a share, so the first twelve levels turn red through
// fairness alone.
double RampPlot::AimAt(int position) {
    if (position <= 12) return 1.0;
    if (position <= 24) return 0.10;
    return 0.05;
}

std::string RampPlot::Svg(const std::vector<Bar>& bars, int positions) {
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // The lower bound of 1 avoids a division by zero for an empty catalogue. With 57 positions a
    // slot is about 19.5 pixels wide.
    const double slot = plotW / std::max(1, positions);
    // The left edge of a position's slot, so position 1 starts at the axis.
    auto x = [&](double position) { return kLeft + (position - 1) * slot; };
    // SVG counts y downwards: openness 0 lies at 490, 0.15 at 280, and 0.30 or more at 70.
    auto y = [&](double openness) { return kTop + plotH * (1 - std::min(openness, kTopOpenness) / kTopOpenness); };
    std::string s = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\">\n<rect width=\"{0}\" height=\"{1}\" fill=\"#F5F0E3\"/>\n"
        "<text x=\"{2}\" y=\"30\" font-size=\"20\" fill=\"#2B2140\">Openness of each level in play order</text>\n"
        "<text x=\"{2}\" y=\"52\" font-size=\"13\" fill=\"#5C4F7A\">the share of 60 sampled attempts that win; "
        "red: above its phase's aim, or fewer than {3} of 6 nudged solutions win</text>\n",
        kWidth, kHeight, kLeft, kFairWins);
    for (size_t i = 0; i < std::size(kPhases); ++i) {
        const Phase& p = kPhases[i];
        if (p.first > positions) break;
        // One is added because x gives left edges: with 30 positions the band from 25 ends at
        // x(31), the right edge of slot 30.
        const double x0 = x(p.first), x1 = x(std::min(p.last, positions) + 1);
        s += fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n", x0, kTop, x1 - x0,
                         plotH, i % 2 ? "#EAE3D2" : "#F0EADB");
        s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"13\" fill=\"#5C4F7A\" text-anchor=\"middle\">{} ({}–{})</text>\n",
                         (x0 + x1) / 2, kTop + 16, p.name, p.first, p.last);
        const double aim = AimAt(p.first);
        // An aim beyond the scale would be drawn on the top edge as if it were 0.30, so the first
        // phase gets no line.
        if (aim < kTopOpenness)
            s += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#2B2140\" stroke-width=\"1.5\" "
                             "stroke-dasharray=\"6 4\"/>\n",
                             x0, y(aim), x1, y(aim));
        // Of the phases in the table only the last starts this late, and it gets a second, dotted
        // line at 0.02.
        if (p.first >= 35)
            s += fmt::format("<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#2B2140\" stroke-width=\"1\" "
                             "stroke-dasharray=\"2 3\"/>\n",
                             x0, y(0.02), x1, y(0.02));
    }
    // Seven ticks from 0.00 to 0.30; their count and step must follow kTopOpenness.
    for (int tick = 0; tick <= 6; ++tick) {
        const double v = tick * 0.05;
        s += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#2B2140\" stroke-width=\"1\"/>\n"
                         "<text x=\"{}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#2B2140\" text-anchor=\"end\">{:.2f}</text>\n",
                         kLeft - 5, y(v), kLeft, y(v), kLeft - 8, y(v) + 4, v);
    }
    s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2:.1f}\" stroke=\"#2B2140\"/>\n", kLeft, kTop, kTop + plotH);
    for (const Bar& bar : bars) {
        const double cx = x(bar.position) + slot / 2;
        if (bar.position % 5 == 0 || bar.position == 1)
            s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#2B2140\" text-anchor=\"middle\">{}</text>\n",
                             cx, kTop + plotH + 18, bar.position);
        // A dot keeps a missing measurement apart from an openness of 0, which gets a thin bar.
        if (!bar.measured) {
            s += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2\" fill=\"#A89F8C\"/>\n", cx, kTop + plotH - 4);
            continue;
        }
        // Openness equal to the aim is not red. At position 20 the aim is 0.10, so 0.12 is red,
        // and so is any openness with 3 fair wins.
        const bool red = bar.openness > AimAt(bar.position) || bar.fairWins < kFairWins;
        // At least 1.5 pixels high, so that a level no attempt won stays visible.
        const double top = y(bar.openness), h = std::max(1.5, kTop + plotH - top);
        s += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"><title>{} {:.3f} "
                         "fairness {}/{}</title></rect>\n",
                         x(bar.position) + slot * 0.15, kTop + plotH - h, slot * 0.7, h, red ? "#D9534F" : "#5C4F7A",
                         bar.level, bar.openness, bar.fairWins, bar.fairOf);
        // A bar cut off at the top carries its real figure, since its height no longer tells it.
        if (bar.openness > kTopOpenness)
            s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"10\" fill=\"#2B2140\" text-anchor=\"middle\">{:.2f}</text>\n",
                             cx, kTop + 30.0, bar.openness);
    }
    s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" font-size=\"13\" fill=\"#2B2140\" text-anchor=\"middle\">play position "
                     "(grey dot: not measured, e.g. no level file yet; dashed: the phase's aim; dotted: the aim of the hardest)</text>\n</svg>\n",
                     kLeft + plotW / 2, kHeight - 20);
    return s;
}

bool RampPlot::Write(const std::string& pngPath, const std::vector<Bar>& bars, int positions, std::string& error) {
    const std::filesystem::path svgPath = std::filesystem::path(pngPath).replace_extension(".svg");
    {
        // The inner block closes the stream, which puts the whole text on disk before LoadTexture
        // reads the file.
        std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
        out << Svg(bars, positions);
        if (!out) {
            error = "cannot write " + svgPath.string();
            return false;
        }
    }
    const auto texture = VectorArt::LoadTexture(svgPath.string(), kWidth);
    if (!texture) {
        error = "cannot draw " + svgPath.string();
        return false;
    }
    // Textures count rows from the bottom, pictures from the top.
    Screenshot::Frame frame{texture->width(), texture->height(), {}};
    const std::vector<uint8_t>& data = texture->data();
    // Four bytes a pixel: a picture 1200 wide has rows of 4800 bytes.
    const size_t row = (size_t)frame.width * 4;
    frame.rgba.reserve(data.size());
    for (int r = frame.height - 1; r >= 0; --r) frame.rgba.insert(frame.rgba.end(), data.begin() + r * row, data.begin() + (r + 1) * row);
    // When this fails, the SVG written earlier stays on disk.
    if (!Screenshot::Save(pngPath, frame)) {
        error = "cannot write " + pngPath;
        return false;
    }
    return true;
}
