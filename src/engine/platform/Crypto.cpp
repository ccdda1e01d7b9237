/*
 * Wraps OpenSSL's AES, digests, Base64 and random source, and adds a table-driven CRC-32 and GUID
 * formatting. Both AES calls run through RunAes and both digests through DigestHex, which share
 * the checks and error reports. Calls that fill `out` leave it empty on failure, so a partial
 * result is never seen. The CRC table, built on first use, is the only data kept between calls.
 */
#include "engine/platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <random>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger log{"platform"};

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One routine serves both directions, as OpenSSL's EVP_Cipher calls take the direction as a flag.
// `input`, `key` and `iv` must not view `out`, which is emptied before they are read.
bool RunAes(bool encrypt, ByteView input, ByteView key, ByteView iv, Bytes& out, std::string* error) {
    out.clear();
    if (key.size() != Crypto::kAesBlockBytes) return Fail(error, "AES-128 needs a 16-byte key");
    if (iv.size() != Crypto::kAesBlockBytes)
        return Fail(error, "AES-128-CBC needs a 16-byte initialisation vector");
    // Padding adds at least one byte, so even an empty text enciphers to 16 bytes and valid cipher
    // text is never empty.
    if (!encrypt && (input.empty() || input.size() % Crypto::kAesBlockBytes != 0)) {
        return Fail(error, "cipher text is not a whole number of AES blocks");
    }
    // OpenSSL counts in int; keeping one block in reserve lets the padded length fit as well.
    if (input.size() > static_cast<size_t>(INT32_MAX) - Crypto::kAesBlockBytes)
        return Fail(error, "input too large");

    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        return Fail(error, "AES set-up failed");
    }
    // Room for the padding block: 16 bytes of plain text become 32 of cipher text, and 5 become
    // 16.
    Bytes result(input.size() + Crypto::kAesBlockBytes);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), result.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return Fail(error, encrypt ? "AES encryption failed" : "AES decryption failed");
    }
    int tail = 0;
    // The last block is only completed here: enciphering adds the padding, deciphering checks and
    // removes it. Nothing reaches `out` before this succeeds.
    if (EVP_CipherFinal_ex(context.get(), result.data() + written, &tail) != 1) {
        return Fail(error, encrypt ? "AES encryption failed"
                                   : "bad padding after decryption (wrong key or damaged data)");
    }
    result.resize(static_cast<size_t>(written + tail));
    out = std::move(result);
    return true;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A character's place in the alphabet is its 6-bit value: "A" is 0, "a" is 26, "0" is 52 and "/"
// is 63. Anything else, "=" included, gives -1.
int Base64Value(char c) {
    size_t at = kBase64Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Each round shifts out one bit, lowest first, and folds in the bit-reversed CRC-32
        // polynomial when that bit was 1; eight rounds cover a byte.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Returns an empty text, after logging, if OpenSSL fails; callers get no other sign of it.
std::string DigestHex(const EVP_MD* type, ByteView bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, type, nullptr) != 1) {
        log.Error("digest failed");
        return {};
    }
    return Crypto::ToHex({digest, size});
}

}  // namespace

bool Crypto::TryEncryptAes128Cbc(ByteView plain, ByteView key, ByteView iv, Bytes& out, std::string* error) {
    return RunAes(true, plain, key, iv, out, error);
}

bool Crypto::TryDecryptAes128Cbc(ByteView cipher, ByteView key, ByteView iv, Bytes& out, std::string* error) {
    return RunAes(false, cipher, key, iv, out, error);
}

std::string Crypto::Base64Encode(ByteView bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a NUL: 5 bytes
    // need 4 * 2 + 1 = 9, cut back to 8 below.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                               static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(size));
    return text;
}

bool Crypto::TryBase64Decode(std::string_view text, Bytes& out, std::string* error) {
    out.clear();
    if (text.size() % 4 != 0) return Fail(error, "Base64 text is not a whole number of 4-character groups");
    size_t padding = 0;
    // A text that is not empty has at least 4 characters by now, so looking at the last two is in
    // range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // Checked here because EVP_DecodeBlock ignores white space around the text. This also refuses
    // "=" anywhere before the final padding.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (Base64Value(text[i]) < 0) return Fail(error, "invalid character in Base64 text");
    }
    if (padding > 0) {
        // The last data character may carry no bits beyond the encoded bytes.
        int last = Base64Value(text[text.size() - padding - 1]);
        // "QQ==" passes, since "Q" is 16 and its low four bits are 0. "QR==" is refused: "R" is
        // 17, and the extra bit would be lost in decoding.
        if ((padding == 1 && (last & 0x03) != 0) || (padding == 2 && (last & 0x0F) != 0)) {
            return Fail(error, "non-canonical Base64 ending");
        }
    }
    if (text.empty()) return true;
    Bytes bytes(text.size() / 4 * 3);
    int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
    if (size < 0) return Fail(error, "invalid Base64 text");
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" decodes to 3, and taking off 2 leaves
    // the one real byte.
    bytes.resize(static_cast<size_t>(size) - padding);
    out = std::move(bytes);
    return true;
}

std::uint32_t Crypto::Crc32(ByteView bytes, std::uint32_t previous) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    // The XOR undoes the final one of an earlier call, so passing the CRC of A along with B gives
    // the CRC of A followed by B. Empty input returns `previous` unchanged.
    std::uint32_t c = previous ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string Crypto::Md5Hex(ByteView bytes) {
    return DigestHex(EVP_md5(), bytes);
}

std::string Crypto::Sha256Hex(ByteView bytes) {
    return DigestHex(EVP_sha256(), bytes);
}

std::string Crypto::ToHex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

bool Crypto::TryRandomBytes(size_t count, Bytes& out) {
    out.assign(count, 0);
    if (count > static_cast<size_t>(INT32_MAX) || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        log.Error("the secure random source failed");
        out.clear();
        return false;
    }
    return true;
}

std::string Crypto::NewGuid() {
    Bytes bytes;
    if (!TryRandomBytes(16, bytes)) {
        std::random_device device;
        // The failed call emptied the vector, so it needs its size back before it is filled.
        bytes.resize(16);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    // Byte 6 opens the third group and byte 8 the fourth: 0xFF becomes 0x4F and 0xBF, so those
    // groups start with "4" and with one of "8", "9", "a" or "b".
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string hex = ToHex(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

}  // namespace engine
