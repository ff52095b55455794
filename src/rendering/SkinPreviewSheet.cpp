/*
 * Renders each skin through SkinPreview one cell at a time and copies the pixels into a single
 * top-row-first RGBA buffer, which Screenshot then saves. The first preview that fails ends the
 * write before anything reaches the disk.
 */
#include "rendering/SkinPreviewSheet.h"

#include <algorithm>
#include <cstdint>
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Log.h"
#include "rendering/SkinPreview.h"

namespace {
// The sheet's ground, darker than the previews' paper so each cell reads as a card.
constexpr uint8_t kGround[4] = {58, 52, 70, 255};

// Returns false so that a caller can log, report and leave in one statement; `error` may be null.
bool Fail(const std::string& message, std::string* error) {
    Log::Error("{}", message);
    if (error) *error = message;
    return false;
}
} // namespace

bool SkinPreviewSheet::Write(const std::string& path, const std::vector<std::vector<const Skin*>>& rows, std::string* error) {
    // Starting from one column, and one row below, keeps the sheet non-empty: no skins give a 144
    // × 144 ground, three columns a width of 8 + 3 × 136 = 416.
    size_t columns = 1;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    const int width = kGap + (int)columns * (kCell + kGap);
    const int height = kGap + std::max<int>((int)rows.size(), 1) * (kCell + kGap);
    std::vector<uint8_t> sheet((size_t)width * (size_t)height * 4);
    for (size_t i = 0; i < sheet.size(); i += 4) std::copy_n(kGround, 4, sheet.begin() + (ptrdiff_t)i);

    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // Every pointer in `rows` is dereferenced here, so none may be null.
            auto preview = SkinPreview::Render(*rows[r][c], kCell);
            if (!preview) return Fail(path + ": no GL context to draw the previews", error);
            const int left = kGap + (int)c * (kCell + kGap), top = kGap + (int)r * (kCell + kGap);
            const std::vector<uint8_t>& px = preview->data();  // bottom row first
            for (int y = 0; y < kCell; ++y) {
                // Flips the preview: y = 0 reads its row 127, the top one.
                const uint8_t* from = px.data() + (size_t)(kCell - 1 - y) * kCell * 4;
                uint8_t* to = sheet.data() + ((size_t)(top + y) * (size_t)width + (size_t)left) * 4;
                std::copy_n(from, kCell * 4, to);
            }
        }
    if (Screenshot::Save(path, {width, height, std::move(sheet)})) return true;
    if (error) *error = path + ": cannot be written";  // Save logged why
    return false;
}
