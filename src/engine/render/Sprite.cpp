/*
 * Makes sprites from asset paths, from code and from scene JSON, and writes references to them
 * back. Paths go through Assets to SpriteLoader, which pairs a texture with either its whole area
 * or a named sheet region. Sprite::Create instead gives the sprite a serial and enters it in a
 * weak table, since it has no path to be found by. Write stores the path or the serial, and Read
 * turns either one back into a sprite.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

const Logger log{"render"};

/// A sheet's description: sprites/Sheet.json beside sprites/Sheet.png.
class SpriteSheet final : public Asset {
public:
    struct Region {
        std::string name;
        RectInt rect;
        Vector2 pivot{0.5f, 0.5f};
        void Reflect(Reflector& r) {
            std::vector<int> box{rect.x, rect.y, rect.width, rect.height};
            r("name", name)("rect", box)("pivot", pivot);
            // Reflect reads and writes through the same list, so the box is copied back only when
            // reading; a list of other than four numbers leaves rect as it was.
            if (r.reading() && box.size() == 4) rect = {box[0], box[1], box[2], box[3]};
        }
    };
    float pixelsPerUnit = 100;
    std::vector<Region> sprites;
    void Reflect(Reflector& r) override { r("pixelsPerUnit", pixelsPerUnit)("sprites", sprites); }
};

/// Code-made and inline sprites by serial, so that cloning a template keeps the very same sprite.
std::map<std::int64_t, std::weak_ptr<Sprite>>& Unnamed() {
    static std::map<std::int64_t, std::weak_ptr<Sprite>> sprites;
    return sprites;
}

// Serials count up from 1 and are not reused, so the 0 of a sprite without a serial matches no
// entry. The table holds weak pointers and does not keep a sprite alive.
std::int64_t Remember(const std::shared_ptr<Sprite>& sprite) {
    static std::int64_t next = 1;
    static size_t sweepAt = 64;
    auto& sprites = Unnamed();
    // Sweeping only at a threshold spreads its cost over many inserts: with 50 live sprites left
    // the next sweep waits for 100 entries, with 20 left for 64.
    if (sprites.size() >= sweepAt) {
        std::erase_if(sprites, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<size_t>(64, sprites.size() * 2);
    }
    sprites[next] = sprite;
    return next++;
}

std::string RelativeToRoot(const std::string& full) {
    // Joining with "" ends the prefix in a separator, so root "assets" is stripped from
    // "assets/sprites/Hero" but not from "assets2/Hero".
    std::string prefix = (std::filesystem::path(Assets::root()) / "").string();
    return full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : full;
}

}  // namespace

class SpriteLoader {
public:
    static std::shared_ptr<Sprite> Load(const std::string& fullPath) {
        std::string relative = RelativeToRoot(fullPath);
        size_t hash = relative.find('#');
        // Without a '#', hash is npos and substr returns the whole path.
        std::string base = relative.substr(0, hash);
        auto texture = Assets::Get<Texture2D>(base);
        if (!texture) return nullptr;
        auto sprite = std::make_shared<Sprite>();
        sprite->_texture = texture;
        sprite->_assetPath = relative;
        if (hash == std::string::npos) {
            sprite->_rect = {0, 0, texture->width(), texture->height()};
            sprite->_name = std::filesystem::path(base).stem().string();
            return sprite;
        }
        std::string name = relative.substr(hash + 1);
        // Texture and sheet description are asked for under the same base path; the asset type
        // tells them apart.
        auto sheet = Assets::Get<SpriteSheet>(base);
        if (!sheet) return nullptr;
        for (const SpriteSheet::Region& region : sheet->sprites) {
            if (region.name != name) continue;
            sprite->_rect = region.rect;
            sprite->_pivot = region.pivot;
            sprite->_pixelsPerUnit = sheet->pixelsPerUnit > 0 ? sheet->pixelsPerUnit : 100;
            sprite->_name = name;
            return sprite;
        }
        log.Warning("{}.json has no sprite named '{}'", base, name);
        return nullptr;
    }
};

namespace {
[[maybe_unused]] const bool kLoaderRegistered = [] {
    Assets::RegisterLoader<Sprite>(&SpriteLoader::Load);
    return true;
}();
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, RectInt rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    if (texture && (rect.width <= 0 || rect.height <= 0)) rect = {0, 0, texture->width(), texture->height()};
    sprite->_texture = std::move(texture);
    sprite->_rect = rect;
    sprite->_pivot = pivot;
    sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->_name = std::move(name);
    sprite->_serial = Remember(sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::TryGet(std::string_view path) {
    return Assets::Get<Sprite>(path);
}

void FieldIO<std::shared_ptr<Sprite>, void>::Read(const nlohmann::json& j, std::shared_ptr<Sprite>& field,
                                                  ReadContext& context) {
    if (j.is_null()) {
        field.reset();
    } else if (j.is_string()) {
        std::string path = j.get<std::string>();
        // An empty path clears the field without complaint; a path that fails to load is reported
        // through the context, with the field already null.
        field = path.empty() ? nullptr : Sprite::TryGet(path);
        if (!path.empty() && !field) context.Error("sprite '" + path + "' could not be loaded");
    } else if (j.is_object() && j.contains("$sprite")) {
        // The entry may be gone or expired; both give nullptr, so a serial resolves only while
        // something still owns the sprite.
        auto it = Unnamed().find(j["$sprite"].get<std::int64_t>());
        field = it == Unnamed().end() ? nullptr : it->second.lock();
    } else if (j.is_object()) {
        std::string texturePath = j.value("texture", std::string());
        auto texture = texturePath.empty() ? nullptr : Assets::Get<Texture2D>(texturePath);
        if (!texture)
            throw std::runtime_error("the sprite's texture '" + texturePath + "' could not be loaded");
        RectInt rect;
        if (j.contains("rect")) {
            auto box = j["rect"].get<std::vector<int>>();
            if (box.size() != 4) throw std::runtime_error("a sprite rect is [x, y, width, height]");
            rect = {box[0], box[1], box[2], box[3]};
        }
        Vector2 pivot = j.contains("pivot") ? j["pivot"].get<Vector2>() : Vector2{0.5f, 0.5f};
        field = Sprite::Create(texture, rect, pivot, j.value("pixelsPerUnit", 100.0f),
                               j.value("name", std::string()));
    } else {
        throw std::runtime_error("expected a sprite path or object");
    }
}

void FieldIO<std::shared_ptr<Sprite>, void>::Write(nlohmann::json& j, const std::shared_ptr<Sprite>& field) {
    if (!field) {
        j = nullptr;
    } else if (!field->assetPath().empty()) {
        j = field->assetPath();
    } else {
        // Serials start over in each run, so this form suits copies made within one run, not files
        // kept between runs.
        j = nlohmann::json{{"$sprite", field->_serial}};
    }
}

}  // namespace engine
