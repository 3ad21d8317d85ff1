/*
 * Checks the crypto helpers against published vectors and against their own inverses. Hex helpers
 * turn the vectors into bytes and results back into text, so a mismatch prints readably. The AES
 * tests share a fixture that resets process state first, because the cipher carries contexts from
 * one call to the next; the last of them mixes keys, directions and failures to show that this
 * carry-over does not change results.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Md5.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/RandomBytes.h"

namespace {

using engine::Bytes;

// Takes two digits at a time. Writing the bound as i + 1 < size copes with an empty string, where
// size - 1 would wrap, and drops an odd last digit. std::stoi throws when a pair does not start
// with a hex digit.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Writes the high half of the byte first and in lower case, matching the expected strings: 0x6b
// gives "6b".
std::string ToHex(const Bytes& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xF]);
    }
    return out;
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const Base64Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(engine::Base64Encode(engine::ToBytes(c.plain)), c.encoded);
        auto decoded = engine::Base64Decode(c.encoded);
        // Stops here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(decoded);
        EXPECT_EQ(engine::ToText(*decoded), c.plain);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Base64 works in groups of three bytes, so the lengths cover each remainder: 1 and 256 leave
    // one byte, 2 leaves two, 3 and 255 leave none. The 256-byte run holds each byte value once.
    for (std::size_t len : {1u, 2u, 3u, 255u, 256u}) {
        Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(part)), part) << len;
    }
}

TEST(Base64, RejectsAnythingButCanonicalText) {
    // For the leftover bits: "f" encodes as "Zg==", where g is 32 (100000) and its low four bits
    // carry no data. h is 33 (100001), so "Zh==" would decode to the same byte from a second
    // spelling. In "Zm9=" the 9 is 61 (111101), whose low two bits are not zero.
    const char* bad[] = {
        "Zg",        // missing padding
        "Zg=",       // short padding
        "Z===",      // too much padding
        "=Zg=",      // padding in front
        "Zg==Zg==",  // padding in the middle
        "Zm9*",      // not in the alphabet
        "Zm9v\n",    // white space
        "Zm 9v",     //
        "Zh==",      // leftover bits set
        "Zm9=",      //
        "Zm-_",      // URL alphabet
    };
    for (const char* text : bad) EXPECT_FALSE(engine::Base64Decode(text)) << text;
}

TEST(Pbkdf2, MatchesTheRfc6070Vectors) {
    struct Case {
        int iterations;
        const char* hex;
    };
    const Case cases[] = {
        {1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {4096, "4b007901b765489abead49d926f721d065a429c1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(engine::Pbkdf2HmacSha1(engine::ToBytes("password"), engine::ToBytes("salt"), c.iterations, 20)),
                  c.hex)
            << c.iterations;
    }
}

TEST(Pbkdf2, LongerOutputContinuesTheSameStream) {
    // SHA-1 gives 20 bytes a block, so 32 bytes end inside the second block and 48 inside the
    // third. Asking for more must only append, not alter earlier bytes.
    auto shortOut = engine::Pbkdf2HmacSha1(engine::ToBytes("pw"), engine::ToBytes("salt"), 1000, 32);
    auto longOut = engine::Pbkdf2HmacSha1(engine::ToBytes("pw"), engine::ToBytes("salt"), 1000, 48);
    EXPECT_EQ(Bytes(longOut.begin(), longOut.begin() + 32), shortOut);
}

class AesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ProcessState::ResetAll(); }
    // NIST SP 800-38A, F.2.5 (CBC-AES256).
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes block = FromHex("6bc1bee22e409f96e93d7e117393172a");
};

TEST_F(AesTest, MatchesTheNistVectorAndAddsAPaddingBlock) {
    auto cipher = engine::Aes::Encrypt(key, iv, block);
    ASSERT_TRUE(cipher);
    // The 16-byte message already fills a block, so padding adds a whole second one: 16 + 16 = 32.
    // The vector covers just the first 16 bytes.
    ASSERT_EQ(cipher->size(), 32u);
    EXPECT_EQ(ToHex(Bytes(cipher->begin(), cipher->begin() + 16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(engine::Aes::Decrypt(key, iv, *cipher), block);
}

TEST_F(AesTest, EmptyMessageIsOneBlockOfPadding) {
    auto cipher = engine::Aes::Encrypt(key, iv, {});
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 16u);
    EXPECT_EQ(engine::Aes::Decrypt(key, iv, *cipher), Bytes{});
}

TEST_F(AesTest, DecryptFailuresSayWhy) {
    auto cipher = *engine::Aes::Encrypt(key, iv, block);
    Bytes tampered = cipher;
    // Changing one bit of the last cipher block garbles that whole block on decryption, so its
    // padding no longer checks out.
    tampered.back() ^= 0x01;
    Bytes otherKey = key;
    otherKey[0] ^= 0x80;
    struct Case {
        const char* name;
        Bytes key, iv, data;
    };
    // Each row spoils one argument and leaves the others valid. The ragged one is 31 bytes, not a
    // multiple of 16, and no data fails because even an empty message encrypts to one block.
    const Case cases[] = {
        {"ragged length", key, iv, Bytes(cipher.begin(), cipher.end() - 1)},
        {"no data", key, iv, {}},
        {"tampered padding", key, iv, tampered},
        {"other key", otherKey, iv, cipher},
        {"short key", Bytes(31, 1), iv, cipher},
        {"long iv", key, Bytes(17, 1), cipher},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::Aes::Decrypt(c.key, c.iv, c.data, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The cipher keeps its key between messages: one message under another key, a failed one, or one in the
// other direction in between must never leave a stale key or IV behind.
TEST_F(AesTest, KeptContextsGiveWhatAFreshOneGivesWhateverCameBefore) {
    const Bytes nist = *engine::Aes::Encrypt(key, iv, block);
    Bytes otherKey = key;
    otherKey[5] ^= 0x10;
    const Bytes other = *engine::Aes::Encrypt(otherKey, iv, block);
    ASSERT_NE(other, nist);
    Bytes into;
    // The second round starts from whatever contexts the first one left, ending with a decryption
    // of foreign data.
    for (int round = 0; round < 2; ++round) {
        // The buffer is reused, so in round two it already holds a result that must be replaced,
        // not appended to.
        ASSERT_TRUE(engine::Aes::EncryptInto(key, iv, block.data(), block.size(), into));
        EXPECT_EQ(into, nist);
        EXPECT_EQ(*engine::Aes::Encrypt(otherKey, iv, block), other);
        EXPECT_EQ(*engine::Aes::Encrypt(key, iv, block), nist);
        Bytes bad = nist;
        bad.back() ^= 0x01;
        EXPECT_FALSE(engine::Aes::Decrypt(key, iv, bad));  // a failure in between
        EXPECT_EQ(engine::Aes::Decrypt(key, iv, nist), block);
        EXPECT_EQ(engine::Aes::Decrypt(otherKey, iv, other), block);
        // Comparing with == accepts both outcomes of a wrong key: no value at all, or bytes that
        // differ from the message.
        EXPECT_FALSE(engine::Aes::Decrypt(key, iv, other) == block);
    }
}

TEST(Md5, MatchesTheRfc1321Vectors) {
    EXPECT_EQ(engine::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine::Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(RandomBytes, GivesTheAskedLength) {
    EXPECT_EQ(engine::RandomBytes(16).size(), 16u);
    // Two equal draws of 32 random bytes are too unlikely to make this test flaky.
    EXPECT_NE(engine::RandomBytes(32), engine::RandomBytes(32));
}

}  // namespace
