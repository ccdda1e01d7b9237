#pragma once
// Shared pieces of the save tests: a private data folder with the store's test key, and an
// enciphering and deciphering made directly on OpenSSL (independent of the engine's crypto).

#include <filesystem>
#include <memory>
#include <string>

#include "core/save/PlayerSaveData.h"
#include "core/save/SaveDataStream.h"
#include "engine/platform/Bytes.h"

namespace morvella::testing {

inline constexpr const char* kTestKey = "TestKey012345678";
inline constexpr const char* kTestIv = "TestIv0123456789";

/// A fresh data folder and the test key while it lives; the store forgets everything after.
class SaveSandbox {
public:
    SaveSandbox();
    ~SaveSandbox();
    SaveSandbox(const SaveSandbox&) = delete;
    SaveSandbox& operator=(const SaveSandbox&) = delete;

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path playerFile() const { return SaveDataStream::playerSaveDataPath(); }
    std::filesystem::path damagedFile() const { return SaveDataStream::damagedSaveDataPath(); }

private:
    std::filesystem::path _folder;
};

/// While it lives, file permissions bind this process as they bind a player: run as root, it
/// hands `folder` to the unprivileged user "nobody" and takes on that user's id. `ok()` is
/// false when the id cannot be changed.
class AsPlainUser {
public:
    explicit AsPlainUser(const std::filesystem::path& folder);
    ~AsPlainUser();
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;

    bool ok() const { return _ok; }

private:
    bool _switched = false;
    bool _ok = true;
};

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

/// AES-128-CBC/PKCS#7 then standard Base64, straight on OpenSSL.
std::string OpenSslEncipherToBase64(const std::string& plain, const std::string& key = kTestKey,
                                    const std::string& iv = kTestIv);
/// The reverse; false when the Base64 or the cipher does not read.
bool OpenSslDecipherBase64(const std::string& base64, std::string& plain, const std::string& key = kTestKey,
                           const std::string& iv = kTestIv);
/// A whole save file (byte-order mark and Base64) holding `plainJson`.
std::string SaveFileOf(const std::string& plainJson, bool bom = true);

}  // namespace morvella::testing
