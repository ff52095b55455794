/*
 * Turns the skins file into four lists of Skin objects, all or nothing: the first problem found
 * ends the load, is logged and gives no lists. Load reads the text and hands it to Parse, which
 * checks the list names before building anything. A single SkinReader then reads the skins of all
 * four lists, so its caches let them share materials and sprites across lists. Problems inside a
 * skin travel as SceneLoadError up to Parse, which turns them into the error result.
 */
#include "progression/SkinFile.h"

#include <map>
#include <nlohmann/json.hpp>
#include "platform/render/Shader.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "platform/render/VectorArt.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/system/JsonText.h"

namespace {
// Pixel sizes the art is rasterised at: particle sprites are drawn a few pixels wide, icons larger.
constexpr int kSpritePixels = 64;
// A picture used both as icon and as particle sprite is loaded once for each size.
constexpr int kIconPixels = 128;

// Reads skins one at a time and remembers the materials and sprites made so far. The caches last
// as long as the reader, while the skins hold shared pointers and keep what they use alive after
// it is gone.
class SkinReader {
public:
    // `where` names the skin in messages, for example "skins.json, dailySkins[2]". The skin is
    // validated last, once its fields are filled, because the rules compare fields with each
    // other.
    std::shared_ptr<Skin> Read(const nlohmann::json& fields, const std::string& where) {
        if (!fields.is_object()) throw SceneLoadError(where + ": expected an object of skin fields");
        FieldReader f(fields, where, nullptr, nullptr);
        auto skin = std::make_shared<Skin>();
        Skin& s = *skin;
        f.Read("name", s.name);
        s.fluidMaterial = ReadMaterial(f, "fluidMaterial");
        s.fluidMaterial2 = ReadMaterial(f, "fluidMaterial2");
        f.Read("fluidColor", s.fluidColor);
        s.skinIcon = ReadSprite(f, "skinIcon", kIconPixels);
        f.ReadEnum("renderType", s.renderType,
                   {{"Quad", FluidRenderType::Quad}, {"Sprites", FluidRenderType::Sprites}, {"Both", FluidRenderType::Both}});
        s.fluidSprite = ReadSprite(f, "fluidSprite", kSpritePixels);
        f.Read("spriteColors", s.spriteColors);
        f.Read("lerpSpriteColorsByX", s.lerpSpriteColorsByX);
        f.Read("useOneRandomColor", s.useOneRandomColor);
        f.Read("radialColors", s.radialColors);
        f.Read("neigboursCountColor", s.neigboursCountColor);
        f.Read("neigboursHueMultiplicator", s.neigboursHueMultiplicator);
        f.Read("neigboursStartHue", s.neigboursStartHue);
        f.Read("neigboursCountRadius", s.neigboursCountRadius);
        f.Read("neigboursCountRadiusK", s.neigboursCountRadiusK);
        f.Read("animateScale", s.animateScale);
        f.Read("scaleFreq", s.scaleFreq);
        f.Read("scaleAmp", s.scaleAmp);
        f.Read("animateRotation", s.animateRotation);
        f.Read("rotationSpeed", s.rotationSpeed);
        f.Read("velocityColor", s.velocityColor);
        f.Read("positionColorColor", s.positionColorColor);
        f.Read("drawEachParticle", s.drawEachParticle);
        f.Read("particleRadius", s.particleRadius);
        f.CheckAllRead();
        Validate(f, s);
        return skin;
    }

private:
    std::shared_ptr<Material> ReadMaterial(FieldReader& f, const char* name) {
        std::string shader;
        f.Read(name, shader);
        // An empty name means no material. Whether that is allowed depends on the render type, so
        // Validate decides it later.
        if (shader.empty()) return nullptr;
        // A reference into the map: a new name gets a null entry, and assigning to `cached` below
        // fills it for the next skin that names this shader. Anything changed on the material
        // shows on all skins sharing it.
        auto& cached = _materials[shader];
        if (!cached) {
            auto found = Shader::Find(shader);
            if (!found) f.Fail(name, "no shader asset '" + shader + "'");
            cached = std::make_shared<Material>(found);
            cached->name = shader;
        }
        return cached;
    }

    std::shared_ptr<Sprite> ReadSprite(FieldReader& f, const char* name, int pixels) {
        std::string art;
        f.Read(name, art);
        if (art.empty()) return nullptr;
        // The pixel size is part of the key, because the same art at 64 and at 128 pixels gives
        // two different sprites.
        auto& cached = _sprites[{art, pixels}];
        if (!cached) {
            cached = VectorArt::LoadArtSprite(art, pixels, 1);
            if (!cached) f.Fail(name, "no picture '" + art + "' in the art folder");
        }
        return cached;
    }

    // The renderers divide and index by these; a bad value would draw nothing or crash at run time.
    static void Validate(FieldReader& f, const Skin& s) {
        // True for Sprites and Both, the two types that use the particle sprite renderer.
        bool sprites = s.renderType != FluidRenderType::Quad;
        if (!s.fluidMaterial) f.Fail("fluidMaterial", "required");
        if (s.renderType == FluidRenderType::Both && !s.fluidMaterial2) f.Fail("fluidMaterial2", "required for a Both skin");
        // A Quad skin may leave out the sprite fields, and values given for them are not checked
        // here.
        if (!sprites) return;
        if (!s.fluidSprite) f.Fail("fluidSprite", "required when sprites draw the liquid");
        if (s.drawEachParticle < 1) f.Fail("drawEachParticle", "must be at least 1");
        if (s.spriteColors.empty()) f.Fail("spriteColors", "needs at least one colour");
        // One colour passes the check above but is not enough for a sweep, which needs both ends.
        if (s.lerpSpriteColorsByX && s.spriteColors.size() < 2)
            f.Fail("spriteColors", "lerpSpriteColorsByX sweeps between the first two colours: give two");
        if ((s.animateScale || s.neigboursCountRadius) && s.neigboursCountRadiusK <= 0)
            f.Fail("neigboursCountRadiusK", "must be above 0 when the particle size follows the neighbour count");
    }

    std::map<std::string, std::shared_ptr<Material>> _materials;
    std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>> _sprites;
};

// Logs the message, copies it out if the caller passed a place for it, and returns the empty
// result so that callers can fail in a single return statement.
std::optional<SkinFile::Lists> Fail(const std::string& message, std::string* error) {
    Log::Error("{}", message);
    if (error) *error = message;
    return std::nullopt;
}
} // namespace

std::string SkinFile::DefaultPath() { return Assets::Path("skins.json"); }

std::optional<SkinFile::Lists> SkinFile::Load(const std::string& path, std::string* error) {
    std::string text, readError;
    if (!Files::ReadAll(path, text, &readError, Files::kMaxSettingsBytes)) return Fail(readError, error);
    return Parse(path, text, error);
}

std::optional<SkinFile::Lists> SkinFile::Parse(const std::string& file, const std::string& text, std::string* error) {
    nlohmann::json doc;
    std::string parseError;
    if (!JsonText::Parse(text, file, doc, &parseError)) return Fail(parseError, error);
    if (!doc.is_object()) return Fail(file + ": expected an object with the skin lists", error);
    Lists lists;
    // Ties each JSON name to the vector it fills. Both loops below run over this table, so a new
    // list needs its entry here to be accepted and read.
    const std::pair<const char*, std::vector<std::shared_ptr<Skin>>*> names[] = {
        {"coinsSkins", &lists.coinsSkins}, {"chestSkins", &lists.chestSkins},
        {"rewardedSkins", &lists.rewardedSkins}, {"dailySkins", &lists.dailySkins}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        // Compares text, as it.key() is a std::string. Without this check a misspelt list name
        // would go unnoticed and its skins would be missing.
        for (auto& [name, list] : names) known = known || it.key() == name;
        if (!known) return Fail(file + ": unknown list \"" + it.key() + "\"", error);
    }
    SkinReader reader;
    try {
        for (auto& [name, list] : names) {
            auto found = doc.find(name);
            // A list that is absent stays empty and is no error.
            if (found == doc.end()) continue;
            if (!found->is_array()) return Fail(file + ", \"" + name + "\": expected an array of skins", error);
            // Skins keep their order in the file, and the index in messages counts from 0.
            for (size_t i = 0; i < found->size(); ++i)
                list->push_back(reader.Read((*found)[i], file + ", " + name + "[" + std::to_string(i) + "]"));
        }
    } catch (const SceneLoadError& e) {
        // Skins read before the failure are dropped together with the local `lists`.
        return Fail(e.what(), error);
    }
    return lists;
}
