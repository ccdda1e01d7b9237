/*
 * Checks the Crypto helpers against known results: AES-128 CBC, Base64, CRC-32, MD5, SHA-256,
 * random bytes and GUIDs. Expected values come from the openssl command line and published
 * vectors, so an error made alike in encoding and decoding cannot hide behind a round trip. The
 * failure tests also fix a shared convention: a decoding or decrypting call that fails returns
 * false, empties its output and fills in the error text.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Crypto.h"

namespace engine::test {
namespace {

// Takes two digits per byte and drops an odd last digit. std::stoi throws if a pair does not start
// with a hex digit, so this suits fixed test data only.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Key and IV as the save store holds them: 16 ASCII characters each.
constexpr std::string_view kKey = "MorvellaKey12345";
constexpr std::string_view kIv = "MorvellaIV000001";

TEST(CryptoTest, AesMatchesTheOpensslCommandLine) {
    // printf '<plain>' | openssl enc -aes-128-cbc -K <hex of kKey> -iv <hex of kIv> -a -A
    struct Case {
        std::string_view plain, base64;
    };
    // PKCS#7 padding adds 1 to 16 bytes, so the 35-character text becomes 48 bytes of cipher text,
    // the empty one 16, and the 16-character one 32 rather than 16.
    const Case cases[] = {
        {R"({"_initialBoot":false,"_version":2})",
         "2k99hCuDRwY+hwuaJTEosRl2hkB6gwi6MLatJgeoYu1cyemahCAckHDaMh2Auu0r"},
        {"", "6R50nAhnxGMcG1jSxiJjAw=="},
        {"0123456789abcdef", "+zC3sgusFZ0mc/+mT4F05csZaFjNBuAP5ESLLqOl60Y="},
    };
    for (const Case& c : cases) {
        Bytes cipher;
        ASSERT_TRUE(Crypto::TryEncryptAes128Cbc(AsBytes(c.plain), AsBytes(kKey), AsBytes(kIv), cipher))
            << c.plain;
        EXPECT_EQ(Crypto::Base64Encode(cipher), c.base64) << c.plain;
        Bytes plain;
        ASSERT_TRUE(Crypto::TryDecryptAes128Cbc(cipher, AsBytes(kKey), AsBytes(kIv), plain)) << c.plain;
        EXPECT_EQ(ToText(plain), c.plain);
    }
}

TEST(CryptoTest, AesMatchesTheStandardCbcVector) {
    // First block of the AES-128 CBC example of NIST SP 800-38A; PKCS#7 then adds a full block.
    Bytes cipher;
    ASSERT_TRUE(Crypto::TryEncryptAes128Cbc(FromHex("6bc1bee22e409f96e93d7e117393172a"),
                                            FromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                                            FromHex("000102030405060708090a0b0c0d0e0f"), cipher));
    ASSERT_EQ(cipher.size(), 32u);
    // The second block holds only padding and is not part of the published example, so just the
    // first 16 bytes are compared.
    EXPECT_EQ(Crypto::ToHex(ByteView(cipher).first(16)), "7649abac8119b246cee98e9b12e9197d");
}

TEST(CryptoTest, AesReportsBadInputAsErrors) {
    Bytes cipher;
    ASSERT_TRUE(
        Crypto::TryBase64Decode("2k99hCuDRwY+hwuaJTEosRl2hkB6gwi6MLatJgeoYu1cyemahCAckHDaMh2Auu0r", cipher));
    struct Case {
        const char* name;
        Bytes input;
        std::string_view key, iv;
    };
    // Cutting 3 of the 48 bytes leaves 45, which is not a whole number of blocks. The wrong key
    // has the right length and differs in its last character, so that failure can appear only once
    // the text is decrypted. The long iv has 17 characters.
    const Case cases[] = {
        {"wrong key", cipher, "MorvellaKey12346", kIv},
        {"cut-off cipher text", Bytes(cipher.begin(), cipher.end() - 3), kKey, kIv},
        {"empty cipher text", {}, kKey, kIv},
        {"short key", cipher, "short", kIv},
        {"long iv", cipher, kKey, "MorvellaIV0000012"},
    };
    for (const Case& c : cases) {
        // Starts with content, so the check below shows that a failed call clears it.
        Bytes plain = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(Crypto::TryDecryptAes128Cbc(c.input, AsBytes(c.key), AsBytes(c.iv), plain, &error))
            << c.name;
        EXPECT_TRUE(plain.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    Bytes out;
    EXPECT_FALSE(Crypto::TryEncryptAes128Cbc(AsBytes("x"), AsBytes("short"), AsBytes(kIv), out));
}

TEST(CryptoTest, Base64RoundTripsTheStandardVectors) {
    // The last case gives its length because a view made from a plain literal would stop at the
    // zero byte. Its 4 bytes are one full group of three and one byte over, hence two '=' at the
    // end.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string_view("\xff\xfe\x00?", 4), "//4APw=="},
    };
    for (auto [bytes, text] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(AsBytes(bytes)), text);
        Bytes decoded;
        ASSERT_TRUE(Crypto::TryBase64Decode(text, decoded)) << text;
        EXPECT_EQ(ToText(decoded), bytes);
    }
}

TEST(CryptoTest, Base64RejectsMalformedText) {
    // Besides wrong lengths, white space and misplaced '=', the list has two subtler cases. In
    // "Zh==" the 'h' has a value of 33, whose low four bits are not zero although no output byte
    // uses them; "Zg==" is the proper form. "Zm-_" uses the URL alphabet.
    for (std::string_view bad :
         {"Zm9", "Zm9v\n", " Zm9v", "Zm=v", "Zm9v====", "Z===", "====", "Zm9*", "Zh==", "Zm9=Zm9v", "Zm-_"}) {
        Bytes out = {7};
        std::string error;
        EXPECT_FALSE(Crypto::TryBase64Decode(bad, out, &error)) << bad;
        EXPECT_TRUE(out.empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(CryptoTest, ChecksumsAndDigestsMatchKnownValues) {
    EXPECT_EQ(Crypto::Crc32(AsBytes("123456789")), 0xCBF43926u);
    // Passing an earlier checksum as the second argument continues it, so "1234" and then "56789"
    // gives the value of the whole text.
    EXPECT_EQ(Crypto::Crc32(AsBytes("56789"), Crypto::Crc32(AsBytes("1234"))), 0xCBF43926u);
    EXPECT_EQ(Crypto::Crc32({}), 0u);
    EXPECT_EQ(Crypto::Md5Hex(AsBytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::Md5Hex(AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Crypto::Sha256Hex(AsBytes("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

/// 8-4-4-4-12 lower-case hex digits, version 4, RFC 4122 variant.
bool IsGuidForm(const std::string& guid) {
    // The length is tested first so that the fixed indexes are in range. Index 14 starts the third
    // group and holds the version, and index 19 starts the fourth, where 8, 9, a or b carries the
    // variant bits.
    if (guid.size() != 36 || guid[14] != '4' ||
        std::string_view("89ab").find(guid[19]) == std::string_view::npos) {
        return false;
    }
    for (size_t i = 0; i < guid.size(); ++i) {
        // The positions follow from the group lengths: 8, then 8+1+4 = 13, then 18 and 23.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (guid[i] >= '0' && guid[i] <= '9') || (guid[i] >= 'a' && guid[i] <= 'f');
        if (dash ? guid[i] != '-' : !hex) return false;
    }
    return true;
}

TEST(CryptoTest, GuidsAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string guid = Crypto::NewGuid();
        EXPECT_TRUE(IsGuidForm(guid)) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so 100 remain only if no GUID came twice.
    EXPECT_EQ(seen.size(), 100u);
    Bytes random;
    ASSERT_TRUE(Crypto::TryRandomBytes(32, random));
    EXPECT_EQ(random.size(), 32u);
}

}  // namespace
}  // namespace engine::test
