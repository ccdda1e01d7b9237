/*
 * Describes a font by its regular and bold files, their face indices and a list of fallbacks. Each
 * font enters a list of live fonts when built and leaves it when destroyed; FindByName searches
 * that list before the assets. Default builds a shared font on first use.
 */
#include "engine/ui/FontAsset.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_ASSET(FontAsset);

namespace {

constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kNotoSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kNotoCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

/// Every font alive, for lookups by name.
std::vector<FontAsset*>& Alive() {
    static std::vector<FontAsset*> fonts;
    return fonts;
}

// The name becomes part of an asset path, so slashes and double dots are refused: "Noto Sans"
// passes, "../a" does not.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // std::isalnum is undefined for negative values, which a plain char can hold.
        auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == ' ' || c == '-' || c == '_' || c == '.')) return false;
    }
    return true;
}

}  // namespace

FontAsset::FontAsset() {
    Alive().push_back(this);
}

FontAsset::~FontAsset() {
    std::erase(Alive(), this);
}

void FontAsset::set_file(std::string file, int faceIndex) {
    _file = std::move(file);
    _faceIndex = faceIndex;
}

void FontAsset::set_boldFile(std::string file, int faceIndex) {
    _boldFile = std::move(file);
    _boldFaceIndex = faceIndex;
}

std::string FontAsset::ResolvedFile(bool bold) const {
    const std::string& file = bold ? _boldFile : _file;
    // An empty name stays empty: a missing bold file is not replaced by the regular one.
    if (file.empty() || std::filesystem::path(file).is_absolute()) return file;
    return Assets::FullPath(file);
}

void FontAsset::Reflect(Reflector& r) {
    r("file", _file)("faceIndex", _faceIndex)("boldFile", _boldFile)("boldFaceIndex", _boldFaceIndex);
    r("fallbacks", _fallbacks);
}

std::shared_ptr<FontAsset> FontAsset::Default() {
    // Holds no ownership; if the font is ever released, the next call builds a new one.
    static std::weak_ptr<FontAsset> cached;
    if (auto font = cached.lock()) return font;
    auto cjk = std::make_shared<FontAsset>();
    cjk->set_name("Noto Sans CJK JP");
    cjk->set_file(kNotoCjk, 0);
    cjk->set_boldFile(kNotoCjkBold, 0);
    auto font = std::make_shared<FontAsset>();
    font->set_name("Noto Sans");
    font->set_file(kNotoSans);
    font->set_boldFile(kNotoSansBold);
    font->AddFallback(cjk);
    Assets::Put("fonts/$default", font);  // the asset cache keeps it for the process
    cached = font;
    return font;
}

std::shared_ptr<FontAsset> FontAsset::FindByName(std::string_view name) {
    if (!IsSafeName(name)) return nullptr;
    // A font no shared_ptr owns cannot be handed out, so the search goes on past it.
    for (FontAsset* font : Alive())
        if (font->name() == name)
            if (auto owned = font->weak_from_this().lock()) return owned;
    std::string path = "fonts/" + std::string(name);
    if (!Assets::Exists(path)) return nullptr;
    return Assets::Get<FontAsset>(path);
}

}  // namespace engine
