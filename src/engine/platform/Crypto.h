#pragma once
// Cryptography and checksums on OpenSSL: AES-128-CBC with PKCS#7 padding (the save file),
// standard Base64 with "=" padding, CRC32 and MD5/SHA-256 digests (bundle checks), and a
// secure random source for ids. Bad input is reported through `Try...` results, never a crash.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Bytes.h"

namespace engine {

class Crypto {
public:
    static constexpr size_t kAesBlockBytes = 16;

    /// Enciphers `plain` with AES-128-CBC and PKCS#7 padding. `key` and `iv` must be 16 bytes each.
    static bool TryEncryptAes128Cbc(ByteView plain, ByteView key, ByteView iv, Bytes& out,
                                    std::string* error = nullptr);
    /// Deciphers; false for a wrong key size, a length that is not whole blocks, or bad padding
    /// (which is what a wrong key almost always gives).
    static bool TryDecryptAes128Cbc(ByteView cipher, ByteView key, ByteView iv, Bytes& out,
                                    std::string* error = nullptr);

    /// Standard alphabet, "=" padding, no line breaks.
    static std::string Base64Encode(ByteView bytes);
    /// Strict: whole groups of four, only the standard alphabet, padding only at the end,
    /// no white space, no stray bits in the last character.
    static bool TryBase64Decode(std::string_view text, Bytes& out, std::string* error = nullptr);

    /// CRC-32 (IEEE 802.3, as zlib and PNG compute it). Pass an earlier result to continue it.
    static std::uint32_t Crc32(ByteView bytes, std::uint32_t previous = 0);
    /// Lower-case hexadecimal digests.
    static std::string Md5Hex(ByteView bytes);
    static std::string Sha256Hex(ByteView bytes);
    static std::string ToHex(ByteView bytes);

    /// Bytes from the operating system's secure generator; false (logged) if it fails.
    static bool TryRandomBytes(size_t count, Bytes& out);
    /// A random (version 4) GUID in its 36-character form: lower-case hex in groups 8-4-4-4-12.
    static std::string NewGuid();
};

}  // namespace engine
