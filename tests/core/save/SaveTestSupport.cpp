/*
 * Gives the save tests a private folder, a known key and a second implementation of the file
 * format. SaveSandbox points the process-wide data folder, preferences and store at its own folder
 * and resets them when destroyed, so two sandboxes must not overlap in one process. AsPlainUser
 * lowers the effective user id for a scope so that permissions take effect. The cipher helpers
 * call OpenSSL directly, and SaveFileOf builds on them to produce whole files for the store to
 * load.
 */
#include "SaveTestSupport.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace morvella::testing {

SaveSandbox::SaveSandbox() {
    // Together with the process id this keeps folder names apart, both between tests in one run
    // and between test processes running side by side.
    static std::atomic<int> counter{0};
    _folder = std::filesystem::temp_directory_path() /
              ("morvella-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so an earlier run that was cut short may have left a folder of the
    // same name.
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    engine::Files::SetDataFolder(_folder);
    engine::Preferences::SetCurrent(nullptr);
    // Has to precede set_settings below, since it drops the settings along with the cached record.
    SaveDataStream::Forget();
    auto settings = std::make_shared<SaveDataStreamSettings>();
    settings->set_key(kTestKey);
    settings->set_iv(kTestIv);
    SaveDataStream::set_settings(settings);
}

SaveSandbox::~SaveSandbox() {
    SaveDataStream::Forget();
    WaypointProgress::SetSource(nullptr);
    engine::Preferences::SetCurrent(nullptr);
    engine::Files::SetDataFolder({});
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

AsPlainUser::AsPlainUser(const std::filesystem::path& folder) {
    // A process that is not root is already bound by permissions, so nothing changes and _ok stays
    // true.
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    // The order matters: after seteuid the process would no longer have the right to give the
    // folder away. The chown covers the folder itself, not the entries in it.
    _ok = ::chown(folder.c_str(), kNobody, kNobody) == 0 && ::seteuid(kNobody) == 0;
    // Asks for the id in force instead of relying on _ok, so the destructor switches back exactly
    // when a switch took place.
    _switched = ::geteuid() == kNobody;
}

AsPlainUser::~AsPlainUser() {
    // seteuid changed the effective id alone; the saved id is still root's, which is what permits
    // the way back.
    if (_switched) (void)::seteuid(0);
}

// A file that is missing or cannot be opened gives an empty string, not an error, so a comparison
// with expected bytes is what reveals it.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    // Binary mode keeps the bytes exact. The parent folder must exist, and a failed open or write
    // is not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string OpenSslEncipherToBase64(const std::string& plain, const std::string& key, const std::string& iv) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // PKCS#7 adds 1 to 16 bytes, so 16 spare bytes are enough: 20 bytes of text become 32, and so
    // do 16.
    std::string cipher(plain.size() + 16, '\0');
    int n = 0;
    int total = 0;
    // OpenSSL takes bare pointers here and reads 16 bytes from each, so key and IV must be at
    // least that long.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    total = n;
    // The update step holds back an incomplete block; the final step pads it and writes it behind
    // the bytes already there.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + total, &n);
    total += n;
    EVP_CIPHER_CTX_free(ctx);
    cipher.resize(static_cast<size_t>(total));
    // One extra byte for the NUL that EVP_EncodeBlock appends and leaves out of its result. For 32
    // bytes that is 4 * 11 + 1 = 45, cut to 44 afterwards.
    std::string base64(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                 reinterpret_cast<const unsigned char*>(cipher.data()),
                                 static_cast<int>(cipher.size()));
    base64.resize(static_cast<size_t>(length));
    return base64;
}

bool OpenSslDecipherBase64(const std::string& base64, std::string& plain, const std::string& key,
                           const std::string& iv) {
    if (base64.size() % 4 != 0) return false;
    std::string cipher(base64.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(cipher.data()),
                                 reinterpret_cast<const unsigned char*>(base64.data()),
                                 static_cast<int>(base64.size()));
    if (length < 0) return false;
    // EVP_DecodeBlock counts each '=' as a zero byte. 44 characters ending in one '=' report 33
    // bytes, of which 32 are cipher text.
    size_t padding = 0;
    if (!base64.empty() && base64.back() == '=') ++padding;
    if (base64.size() > 1 && base64[base64.size() - 2] == '=') ++padding;
    cipher.resize(static_cast<size_t>(length) - padding);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    plain.assign(cipher.size() + 16, '\0');
    int n = 0;
    int total = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()),
                                 reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                                reinterpret_cast<const unsigned char*>(cipher.data()),
                                static_cast<int>(cipher.size())) == 1;
    total = n;
    // The final step checks the padding, so a cut cipher text fails here, and a wrong key usually
    // does.
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + total, &n) == 1;
    total += ok ? n : 0;
    EVP_CIPHER_CTX_free(ctx);
    // On failure plain is still overwritten, with whatever the update step produced, so callers
    // must look at the result first.
    plain.resize(static_cast<size_t>(total));
    return ok;
}

std::string SaveFileOf(const std::string& plainJson, bool bom) {
    return (bom ? std::string("\xEF\xBB\xBF") : std::string()) + OpenSslEncipherToBase64(plainJson);
}

}  // namespace morvella::testing
