/*
 * Tests the encrypted layer over the preferences store, from the key derivation up to the typed
 * getters and setters. A value is turned into text, encrypted, Base64-encoded and stored as a
 * string; reading goes the other way and ends in zero or an empty text when a step fails. Saved
 * files depend on the exact stored form, so fixed vectors pin it as well as round trips. The
 * fixture collects log lines to tell a failed decryption from a value that is simply missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/core/NumberText.h"
#include "engine/prefs/Preferences.h"
#include "state/MyCrptPlayerPrefs.h"
#include "state/StringEncryptor.h"

namespace {

// A stored value as a build with another password would have written it.
std::string ForeignValue(const std::string& plain) {
    // Same salt, rounds and length as the real derivation, so the password is the only difference.
    // The 48 bytes split into a 32-byte key and a 16-byte IV.
    auto stream = engine::Pbkdf2HmacSha1(engine::ToBytes("other-password-here1"),
                                         engine::ToBytes("herbを毎回9グラム未満"), 1000, 48);
    engine::Bytes key(stream.begin(), stream.begin() + 32), iv(stream.begin() + 32, stream.end());
    return engine::Base64Encode(*engine::Aes::Encrypt(key, iv, engine::ToBytes(plain)));
}

class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3"));
        engine::Debug::enabled = true;
        // The sink captures this fixture, so TearDown has to remove it before the object goes
        // away. The view is copied into a string because the message may not outlive the call.
        engine::Debug::SetSink([this](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        engine::Debug::ResetSink();
        engine::Preferences::Close();
    }
    // Destroyed after TearDown has closed the store, so the folder is removed once the database
    // file is no longer open.
    TempDir dir;
    std::vector<std::string> logged;
};

TEST(StringEncryptor, StoresTheKnownVectors) {
    // Computed independently with the openssl command line from the default password and salt.
    EXPECT_EQ(StringEncryptor::Encrypt(""), "L+h2ZcSJlaDIPann9ucEDg==");
    // An int is encrypted as its decimal text, which is why 350 and "350" have the same stored
    // form.
    EXPECT_EQ(StringEncryptor::EncryptInt(350), "QhgKsnJQV1O0ZE22LIcfNA==");
    EXPECT_EQ(StringEncryptor::Encrypt("350"), "QhgKsnJQV1O0ZE22LIcfNA==");
    EXPECT_EQ(StringEncryptor::DecryptInt("QhgKsnJQV1O0ZE22LIcfNA=="), 350);
    EXPECT_EQ(StringEncryptor::Decrypt("L+h2ZcSJlaDIPann9ucEDg=="), "");
}

// Saved files hold exactly these texts: every way of writing a value, the reusing ones too, must give them,
// whatever a reused buffer held before (a longer text, a shorter one, nothing).
TEST(StringEncryptor, EveryWriterGivesTheSavedFormOfATableOfValues) {
    struct Case {
        std::string plain;
        const char* stored;  // computed with the openssl command line from the default password and salt
    };
    // Padding always adds at least one byte. The empty text becomes one block of 16 bytes, 24
    // Base64 characters; the 16-byte text needs a second block, giving 32 bytes and 44 characters;
    // the 46-byte list fills up to 48 bytes and 64 characters with no "=" at the end.
    const Case cases[] = {
        {"", "L+h2ZcSJlaDIPann9ucEDg=="},
        {"350", "QhgKsnJQV1O0ZE22LIcfNA=="},
        {"0", "uyCa4HDF4WAy1nxv7uojgw=="},
        {"-12", "jGD0F924Oae5LJkH+Gg9Sw=="},
        {"2147483647", "LDfhBhbBSSinUcYO7+xG0Q=="},
        {"-2147483648", "9ghXabncsXpE3X3lH122yA=="},
        {"1", "frqV2yHp6XL9yFHob7E60Q=="},
        {"exactly16bytes!!", "kmAkSXh1xe1x/Idv9N51cwiK7D7XnkhS44yxieFTsGs="},
        {"1:5200:2026/12/24 23:59,2:300:2026/12/01 08:00",
         "70TZeRAIK5d75mqBIKaQEDBpz3BpJCxm5K4IMJ0t89SEdKKKI1TcfrTeROSC7slW"},
        {"東京から新大阪", "QDnXT6XqCeDwaQttihL1UqBQ2bqt/ES95vHx7RRGruI="},
    };
    // There is no fixture here, so the test clears the process-wide state itself, before the table
    // and again at the end.
    engine::ProcessState::ResetAll();
    // Longer than any stored form in the table, so a writer that failed to shorten the buffer
    // would leave "#" characters behind.
    std::string reused = std::string(200, '#');
    // Forwards then backwards, so each value follows both a shorter and a longer one in the reused text.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t n = 0; n < std::size(cases); ++n) {
            // On the second pass the index runs from the end: with 10 rows, n = 0 picks row 9 and
            // n = 9 picks row 0.
            const Case& c = cases[pass == 0 ? n : std::size(cases) - 1 - n];
            SCOPED_TRACE(c.plain);
            EXPECT_EQ(StringEncryptor::Encrypt(c.plain), c.stored);
            StringEncryptor::EncryptInto(c.plain, reused);
            EXPECT_EQ(reused, c.stored);
            MyCrptPlayerPrefs::SetString("KEY", c.plain);
            EXPECT_EQ(engine::Preferences::GetString("KEY"), c.stored);
            EXPECT_EQ(MyCrptPlayerPrefs::GetString("KEY"), c.plain);
            // Only rows that parse as an int go on to the number writers, such as "-12" and both
            // int limits; the sentence and list rows are skipped.
            if (auto number = engine::NumberText::ToInt(c.plain)) {
                EXPECT_EQ(StringEncryptor::EncryptInt(*number), c.stored);
                StringEncryptor::EncryptIntInto(*number, reused);
                EXPECT_EQ(reused, c.stored);
                MyCrptPlayerPrefs::SetInt("COINS", *number);
                EXPECT_EQ(engine::Preferences::GetString("COINS"), c.stored);
                EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), *number);
            }
        }
    }
    // A key holding a plain int (written by another kind of setter) takes the text all the same.
    engine::Preferences::SetInt("PLAIN", 7);
    MyCrptPlayerPrefs::SetInt("PLAIN", 350);
    EXPECT_EQ(engine::Preferences::GetString("PLAIN"), "QhgKsnJQV1O0ZE22LIcfNA==");
    engine::ProcessState::ResetAll();
}

TEST(StringEncryptor, DerivesKeyThenIvFromOneStream) {
    engine::Bytes key, iv;
    // The sizes are given in bits: 256 is the 32-byte key and 128 the 16-byte IV. The IV must
    // continue the same stream at byte 32; deriving it separately would make existing saves
    // unreadable.
    StringEncryptor::GenerateKeyFromPassword(256, key, 128, iv);
    auto stream = engine::Pbkdf2HmacSha1(engine::ToBytes("velvetharborquietmo3"),
                                         engine::ToBytes("herbを毎回9グラム未満"), 1000, 48);
    EXPECT_EQ(key, engine::Bytes(stream.begin(), stream.begin() + 32));
    EXPECT_EQ(iv, engine::Bytes(stream.begin() + 32, stream.end()));
}

TEST(StringEncryptor, RoundTripsTextsAndNumbers) {
    // The length 3 keeps the embedded NUL; built from the literal alone, the string would stop at
    // "a".
    for (const std::string& text :
         {std::string("a"), std::string("東京から新大阪"), std::string(1000, 'x'), std::string("a\0b", 3)}) {
        EXPECT_EQ(StringEncryptor::Decrypt(StringEncryptor::Encrypt(text)), text);
    }
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    for (std::int32_t v : {0, -12, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(StringEncryptor::DecryptInt(StringEncryptor::EncryptInt(v)), v);
    }
    // Compared exactly, so the decimal text must carry enough digits to restore the same float,
    // from 1e-30 up to the largest finite value.
    for (float v : {0.0f, 0.1f, -3.25f, 1e-30f, 3.4028235e38f, 16777217.0f}) {
        EXPECT_EQ(StringEncryptor::DecryptFloat(StringEncryptor::EncryptFloat(v)), v);
    }
}

TEST_F(EncryptedPrefsTest, ValuesAreStoredAsEncryptedText) {
    MyCrptPlayerPrefs::SetInt("COINS", 350);
    MyCrptPlayerPrefs::SetInt("OTHER", 350);
    MyCrptPlayerPrefs::SetString("DUMMY", "");
    MyCrptPlayerPrefs::SetFloat("F", 0.5f);
    EXPECT_EQ(engine::Preferences::GetString("COINS"), "QhgKsnJQV1O0ZE22LIcfNA==");
    // The preference name takes no part in the encryption, so equal values look the same under
    // different names.
    EXPECT_EQ(engine::Preferences::GetString("OTHER"), engine::Preferences::GetString("COINS"));
    EXPECT_EQ(engine::Preferences::GetString("DUMMY").size(), 24u);
    EXPECT_EQ(engine::Preferences::GetString("F"), StringEncryptor::Encrypt("0.5"));

    // Saving, closing and reopening makes the reads below come from the file.
    ASSERT_TRUE(MyCrptPlayerPrefs::Save());
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(dir.path() / "prefs.sqlite3"));
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("COINS"), 350);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("DUMMY"), "");
    EXPECT_EQ(MyCrptPlayerPrefs::GetFloat("F"), 0.5f);
}

TEST_F(EncryptedPrefsTest, DamagedOrForeignValuesReadAsZeroOrEmpty) {
    const std::string good350 = "QhgKsnJQV1O0ZE22LIcfNA==";
    struct Case {
        const char* name;
        std::string stored;
        std::int32_t wantInt;
        std::string wantText;
        bool logs;  // a failed decryption is logged
    };
    // The rows fall into two groups. Text that cannot be decrypted is logged and reads as 0 and
    // "", for example "QhgKsnJQ", which decodes to 6 bytes, or an ending "NB==", where the B sets
    // bits that the padding says are unused. Text that decrypts but is no number, such as " 12"
    // with its space, is not logged: the string getter returns it and the number getters give 0.
    const Case cases[] = {
        {"good value", good350, 350, "350", false},
        {"empty stored text", "", 0, "", false},
        {"not Base64", "not base64!", 0, "", true},
        {"padding dropped", "QhgKsnJQV1O0ZE22LIcfNA", 0, "", true},
        {"leftover Base64 bits", "QhgKsnJQV1O0ZE22LIcfNB==", 0, "", true},
        {"not whole blocks", "QhgKsnJQ", 0, "", true},
        {"block tampered", "RhgKsnJQV1O0ZE22LIcfNA==", 0, "", true},
        {"other build's password", ForeignValue("350"), 0, "", true},
        {"encrypted non-number", StringEncryptor::Encrypt("abc"), 0, "abc", false},
        {"encrypted empty text", StringEncryptor::Encrypt(""), 0, "", false},
        {"encrypted decimal with space", StringEncryptor::Encrypt(" 12"), 0, " 12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, because the log check below only asks whether anything was logged.
        logged.clear();
        engine::Preferences::SetString("K", c.stored);
        EXPECT_EQ(MyCrptPlayerPrefs::GetInt("K"), c.wantInt);
        EXPECT_EQ(MyCrptPlayerPrefs::GetFloat("K"), static_cast<float>(c.wantInt));
        EXPECT_EQ(MyCrptPlayerPrefs::GetString("K"), c.wantText);
        EXPECT_EQ(!logged.empty(), c.logs);
    }
}

TEST_F(EncryptedPrefsTest, MissingOrPlainValuesReadAsZeroOrEmptyWithoutWritingBack) {
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("NONE"), 0);
    EXPECT_EQ(MyCrptPlayerPrefs::GetFloat("NONE"), 0.0f);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("NONE"), "");
    // A getter must not create the entry it failed to find.
    EXPECT_FALSE(engine::Preferences::HasKey("NONE"));

    // A plain int is not text, so the encrypted getters treat it as missing; nothing is decrypted
    // and so nothing is logged.
    engine::Preferences::SetInt("PLAIN", 5);
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("PLAIN"), 0);
    EXPECT_EQ(MyCrptPlayerPrefs::GetString("PLAIN"), "");
    EXPECT_TRUE(logged.empty());
}

TEST_F(EncryptedPrefsTest, IntReaderIgnoresTextValues) {
    MyCrptPlayerPrefs::SetString("S", "");
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("S"), 0);
    MyCrptPlayerPrefs::SetString("S", "12");
    EXPECT_EQ(MyCrptPlayerPrefs::GetInt("S"), 12);  // same stored form as SetInt(12)
}

}  // namespace
