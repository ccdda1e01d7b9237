#pragma once
// A font for UI text: a font file (TrueType, OpenType or a collection with a face index),
// an optional bold face (else bold is drawn by emboldening), and fallback fonts that supply
// the characters this one lacks. A settings asset:
//
//   {"file": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "faceIndex": 0,
//    "boldFile": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "boldFaceIndex": 0,
//    "fallbacks": ["fonts/NotoSans"]}
//
// A relative "file" is read from the asset folder. A rich-text <font="Name"> tag finds a font
// by its name among the fonts already loaded, else as the asset "fonts/Name".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

class FontAsset : public Asset, public std::enable_shared_from_this<FontAsset> {
public:
    FontAsset();
    ~FontAsset() override;
    FontAsset(const FontAsset&) = delete;
    FontAsset& operator=(const FontAsset&) = delete;

    const std::string& file() const { return _file; }
    int faceIndex() const { return _faceIndex; }
    const std::string& boldFile() const { return _boldFile; }
    int boldFaceIndex() const { return _boldFaceIndex; }
    const std::vector<std::shared_ptr<FontAsset>>& fallbacks() const { return _fallbacks; }

    void set_file(std::string file, int faceIndex = 0);
    void set_boldFile(std::string file, int faceIndex = 0);
    void AddFallback(std::shared_ptr<FontAsset> font) { _fallbacks.push_back(std::move(font)); }
    /// The file as the system opens it (relative files under the asset folder).
    std::string ResolvedFile(bool bold) const;

    /// Noto Sans with the Japanese CJK face behind it: what text without a font uses.
    static std::shared_ptr<FontAsset> Default();
    /// A font by name (see above); nullptr when there is none. Names holding anything but
    /// letters, digits, spaces, '-', '_' and '.' (and no "..") are refused.
    static std::shared_ptr<FontAsset> FindByName(std::string_view name);

    void Reflect(Reflector& r) override;

private:
    std::string _file;
    int _faceIndex = 0;
    std::string _boldFile;
    int _boldFaceIndex = 0;
    std::vector<std::shared_ptr<FontAsset>> _fallbacks;
};

}  // namespace engine
