/*
 * Exercises the static text and byte cipher, from its set-up with an IV and key to the answers for
 * bad input. Init must succeed before Encrypt or Decrypt give anything, and each later Init
 * replaces the shared IV and key for all callers. A wrong size throws and leaves the cipher
 * unusable, while bad data gives an empty optional, so the two kinds of failure are tested
 * separately.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "BuildSettings.h"
#include "engine/core/ProcessState.h"
#include "engine/crypto/Base64.h"
#include "state/Crypto.h"

namespace {

// Repeats a whole UTF-8 sequence, which the count-and-char constructor of std::string cannot do;
// zero times gives an empty text.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

class CryptoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        // The optionals are spelled out as text because Init also accepts optional byte arrays.
        // The cipher is static, so every test starts by putting the build values back.
        Crypto::Init(std::optional<std::string>(kIv), std::optional<std::string>(kKey));
    }
    const std::string kIv = buildsettings::kCryptoIV;
    const std::string kKey = buildsettings::kCryptoKey;
};

TEST_F(CryptoTest, EncryptsWithTheBuildIvAndKey) {
    // Computed independently with the openssl command line from the default IV and key texts.
    EXPECT_EQ(Crypto::Encrypt("350"), "KFui59+I8oPMEn2wSgOV3Q==");
    EXPECT_EQ(Crypto::Encrypt("Station Dash"), "6yvdCivrM+ovpstltMf6vw==");
    EXPECT_EQ(Crypto::Decrypt("6yvdCivrM+ovpstltMf6vw=="), "Station Dash");
    // Equal input gives equal output: the IV is fixed at Init and not drawn anew for each call.
    EXPECT_EQ(Crypto::Encrypt("same"), Crypto::Encrypt("same"));
    EXPECT_TRUE(Crypto::Inited());
    EXPECT_EQ(Crypto::strIV(), kIv);
    EXPECT_EQ(Crypto::strKey(), kKey);
}

TEST_F(CryptoTest, WrongSizesFailWithTheirTexts) {
    struct Case {
        const char* name;
        std::string iv, key;
        const char* error;  // nullptr: accepted
    };
    // Sizes count UTF-8 bytes, not characters: the IV needs 16 and the key 32. "é" takes 2 bytes,
    // so 8 of them fit the IV and 16 fit the key, while 11 of the 3-byte "東" make 33 and fail.
    // When both are wrong the IV is reported, as it is checked first.
    const Case cases[] = {
        {"iv of 15", std::string(15, 'i'), kKey, "invalid size of iv"},
        {"iv of 17", std::string(17, 'i'), kKey, "invalid size of iv"},
        {"key of 31", kIv, std::string(31, 'k'), "invalid size of key"},
        {"key of 33", kIv, std::string(33, 'k'), "invalid size of key"},
        {"both wrong: iv first", std::string(1, 'i'), std::string(1, 'k'), "invalid size of iv"},
        {"16 non-ASCII characters are 32 bytes", Repeat("é", 16), kKey, "invalid size of iv"},
        {"8 non-ASCII characters are 16 bytes", Repeat("é", 8), kKey, nullptr},
        {"16 non-ASCII characters as key", kIv, Repeat("é", 16), nullptr},
        {"11 three-byte characters are 33 bytes", kIv, Repeat("東", 11), "invalid size of key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.error) {
            EXPECT_TRUE(Crypto::Init(std::optional<std::string>(c.iv), std::optional<std::string>(c.key)));
            EXPECT_EQ(Crypto::Decrypt(*Crypto::Encrypt("x")), "x");
            continue;
        }
        try {
            Crypto::Init(std::optional<std::string>(c.iv), std::optional<std::string>(c.key));
            // Reached only if Init accepted a wrong size; ADD_FAILURE lets the remaining rows run.
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // Nothing is left encrypting with a key that was meant to be replaced.
        EXPECT_FALSE(Crypto::Inited());
        EXPECT_EQ(Crypto::Encrypt("x"), std::nullopt);
        EXPECT_EQ(Crypto::IV(), std::nullopt);
    }
}

TEST_F(CryptoTest, NoneForEmptyInputOrBeforeInit) {
    EXPECT_EQ(Crypto::Encrypt(""), std::nullopt);
    EXPECT_EQ(Crypto::Decrypt(""), std::nullopt);
    EXPECT_EQ(Crypto::Encrypt(engine::Bytes{})->size(), 16u);  // the byte form pads an empty array

    // A failed Init is used to get back to the state before set-up, since the fixture has already
    // initialised the cipher.
    EXPECT_THROW(Crypto::Init(std::optional<std::string>("short"), std::optional<std::string>(kKey)),
                 std::out_of_range);
    EXPECT_EQ(Crypto::Encrypt("x"), std::nullopt);
    EXPECT_EQ(Crypto::Decrypt("KFui59+I8oPMEn2wSgOV3Q=="), std::nullopt);
    EXPECT_EQ(Crypto::Encrypt(engine::Bytes{1, 2}), std::nullopt);
    EXPECT_EQ(Crypto::strKey(), std::nullopt);
}

TEST_F(CryptoTest, BadInputGivesNone) {
    // In order: a text with characters outside the Base64 alphabet, a good value without its
    // padding, 6 decoded bytes where a block needs 16, and a good value with its first letter
    // changed, which decodes but no longer decrypts to valid padding.
    for (const char* bad : {"not base64", "KFui59+I8oPMEn2wSgOV3Q", "KFui59+I", "LFui59+I8oPMEn2wSgOV3Q=="}) {
        EXPECT_EQ(Crypto::Decrypt(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Crypto::Decrypt(engine::Bytes(15, 0)), std::nullopt);
}

TEST_F(CryptoTest, SecondInitReplacesTheCipher) {
    std::string before = *Crypto::Encrypt("progress");
    Crypto::Init(std::optional<std::string>(kIv), std::optional<std::string>(std::string(32, 'z')));
    // A wrong key may fail the padding check or, by chance, yield other bytes, so the test asks
    // only that the old text does not come back.
    EXPECT_NE(Crypto::Decrypt(before), "progress");
    EXPECT_NE(Crypto::Encrypt("progress"), before);
    Crypto::Init(std::optional<std::string>(kIv), std::optional<std::string>(kKey));
    EXPECT_EQ(Crypto::Decrypt(before), "progress");
}

TEST_F(CryptoTest, MissingIvOrKeyIsRandom) {
    // Only the missing part is generated: the IV becomes 16 random bytes and the given key is
    // kept.
    Crypto::Init(std::optional<std::string>(), std::optional<std::string>(kKey));
    ASSERT_TRUE(Crypto::IV());
    EXPECT_EQ(Crypto::IV()->size(), 16u);
    EXPECT_EQ(Crypto::strKey(), kKey);
    auto firstIv = *Crypto::IV();
    // The byte overload with both parts missing; two random 16-byte IVs being equal is too
    // unlikely to matter.
    Crypto::Init(std::optional<engine::Bytes>(), std::optional<engine::Bytes>());
    EXPECT_NE(*Crypto::IV(), firstIv);
    EXPECT_EQ(Crypto::Key()->size(), 32u);
    EXPECT_EQ(Crypto::Decrypt(*Crypto::Encrypt("round trip")), "round trip");
}

}  // namespace
