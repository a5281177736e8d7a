/*
 * Checks the preference ciphers from the lowest layer up: XXTEA on words and then on bytes, strict
 * Base64, the former cipher against a reference encryption, the startup passwords, and last
 * ZPlayerPrefs, which stores entries under enciphered keys. Small helpers turn literals into the
 * buffers the ciphers take. Results are compared with fixed known answers, with the reference, or
 * with a fresh encryption of the same text. Passwords and switches are static, so tests that
 * change them set their starting state first or put it back between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "FormerPrefsFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/Base64.h"
#include "foundations/FormerPrefsCipher.h"
#include "foundations/PrefsCipherSettings.h"
#include "foundations/XXTEA.h"
#include "foundations/ZPlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

// Reads two digits per byte, so "0102" gives {1, 2}. The loop needs a whole pair, which drops an
// odd last digit and makes empty text give an empty vector.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Copies char by char into unsigned bytes, so "\xe4" becomes 0xE4 even where char is signed. A
// literal passed here ends at its first NUL.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Packs little-endian: byte i goes to word i / 4, shifted by 8 * (i % 4), so 01 02 04 08 becomes
// 0x08040201. The byte count must be a multiple of four, because the result has size / 4 words and
// a leftover byte would have no word to go to.
std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    return words;
}

// Published XXTEA vectors (key, plaintext, ciphertext as little-endian word bytes).
TEST(XXTEA, PublishedVectorsBothWays) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        {"00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57"},
        {"0102040810204080fffefcf8f0e0c080", "0000000000000000", "d1e78be2c746728a"},
        {"9e3779b99b9773e9b979379e6b695156", "ffffffffffffffff", "67ed0ea8e8973fc5"},
        {"0102040810204080fffefcf8f0e0c080", "fffefcf8f0e0c080", "8c3707c01c7fccc4"},
    };
    for (const Vector& v : vectors) {
        // Thirty-two hex digits make the four words the cipher needs as its key.
        const std::vector<uint32_t> keyWords = Words(Hex(v.key));
        const uint32_t key[4] = {keyWords[0], keyWords[1], keyWords[2], keyWords[3]};
        std::vector<uint32_t> block = Words(Hex(v.plain));
        // Both word functions work in place, so the enciphered block is itself the input of the
        // decryption below.
        XXTEA::EncryptWords(block, key);
        EXPECT_EQ(block, Words(Hex(v.cipher))) << v.cipher;
        XXTEA::DecryptWords(block, key);
        EXPECT_EQ(block, Words(Hex(v.plain))) << v.plain;
    }
}

// Byte-array convention: zero-padded words plus a length word; only the first 16 key bytes count.
TEST(XXTEA, ByteConventionKnownAnswersAndRoundTrips) {
    const std::vector<uint8_t> key = Bytes("0123456789ABCDEF-ignored");
    // The texts show the size rule: "coinQuantity" is 12 bytes, so three words plus the length
    // word make 16 bytes, or 24 Base64 characters; "-1" is padded to one word and makes 8 bytes,
    // or 12 characters.
    const std::pair<const char*, const char*> answers[] = {
        {"coinQuantity", "R/XCN1gfknRx7ZtDL6whvw=="},
        {"-1", "3aHMaUZJ6i4="},
        {"abcdefgh", "PQmNgQ9ccj3vSws5"},
        {"Hello World! \xe4\xbd\xa0\xe5\xa5\xbd\xef\xbc\x8c\xe4\xb8\xad\xe5\x9b\xbd\xef\xbc\x81",
         "mb9eayq+shFwbdgY4nJwapDK9yc6hjvwwFzvcNi3DCD66opC"},
    };
    for (const auto& [plain, cipher] : answers) {
        EXPECT_EQ(Base64::Encode(XXTEA::Encrypt(Bytes(plain), key)), cipher);
        EXPECT_EQ(XXTEA::Decrypt(Base64::Decode(cipher), key), Bytes(plain));
    }
    // Lengths 1 to 13 meet each remainder modulo four at least three times, so every amount of
    // padding is covered.
    for (size_t length = 1; length <= 13; ++length) {
        // The fill bytes run from 0xA1 to 0xAD and are not zero, so data cannot be mistaken for
        // the zero padding.
        const std::vector<uint8_t> data(length, uint8_t(0xA0 + length));
        const std::vector<uint8_t> enciphered = XXTEA::Encrypt(data, key);
        // Rounds up to whole words and adds the length word: 4 bytes give 8, 5 bytes give 12.
        EXPECT_EQ(enciphered.size(), ((length + 3) / 4 + 1) * 4);
        EXPECT_EQ(XXTEA::Decrypt(enciphered, key), data);
    }
    // Empty input stays empty and gets no length word, so the size formula above does not apply to
    // it; that is why the loop starts at 1.
    EXPECT_TRUE(XXTEA::Encrypt({}, key).empty());
    EXPECT_TRUE(XXTEA::Decrypt({}, key).empty());
}

TEST(XXTEA, RefusesShortKeysAndBadLengths) {
    const std::vector<uint8_t> key = Bytes("0123456789ABCDEF");
    // The key here is 15 bytes, one short of the 16 required.
    EXPECT_THROW(XXTEA::Encrypt(Bytes("x"), Bytes("fifteen-bytes!!")), std::invalid_argument);
    EXPECT_THROW(XXTEA::Decrypt(std::vector<uint8_t>(8), Bytes("short")), std::invalid_argument);
    EXPECT_THROW(XXTEA::Decrypt(std::vector<uint8_t>(7), key), std::invalid_argument) << "not whole words";
    // A single word could hold the length but no data, so it is refused although it is a whole
    // word.
    EXPECT_THROW(XXTEA::Decrypt(std::vector<uint8_t>(4), key), std::invalid_argument) << "one word";

    // Enciphered blocks whose length word lies outside [data bytes - 3, data bytes].
    auto withLengthWord = [&](size_t dataWords, uint32_t length) {
        // Fills the data words with a pattern and puts the chosen length last. The block is then
        // enciphered with the real key, so Decrypt recovers that length unchanged and its range
        // check decides the outcome.
        std::vector<uint32_t> v(dataWords + 1, 0x5A5A5A5Au);
        v.back() = length;
        const std::vector<uint8_t> k(key.begin(), key.end());
        const std::vector<uint32_t> kw = Words(k);
        const uint32_t kk[4] = {kw[0], kw[1], kw[2], kw[3]};
        XXTEA::EncryptWords(v, kk);
        std::vector<uint8_t> bytes(v.size() * 4);
        // Unpacks the words little-endian, the reverse of Words.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(v[i / 4] >> (8 * (i % 4)));
        return bytes;
    };
    // Two data words are 8 bytes, so lengths 5 to 8 are valid. A length of 4 would have needed one
    // word only, and 9 is more than the block holds.
    EXPECT_EQ(XXTEA::Decrypt(withLengthWord(2, 8), key).size(), 8u);
    EXPECT_EQ(XXTEA::Decrypt(withLengthWord(2, 5), key).size(), 5u);
    EXPECT_THROW(XXTEA::Decrypt(withLengthWord(2, 9), key), std::invalid_argument);
    EXPECT_THROW(XXTEA::Decrypt(withLengthWord(2, 4), key), std::invalid_argument);
    // The largest length word must not slip through as a signed -1 or by wrapping in the range
    // arithmetic.
    EXPECT_THROW(XXTEA::Decrypt(withLengthWord(1, 0xFFFFFFFFu), key), std::invalid_argument);
}

TEST(Base64, PaddingAndStrictDecoding) {
    // The rows cover zero, one and two padding characters. The last one gives both "+" and "/",
    // the two characters in which the standard and URL-safe alphabets differ.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), text);
        EXPECT_EQ(Base64::Decode(text), Bytes(plain));
    }
    // Besides wrong lengths, misplaced padding and foreign characters, the list has texts of the
    // right shape with stray bits: "h" in "Zh==" is 33, binary 100001, and its low four bits
    // belong to no byte. Accepting them would give several texts for the same bytes.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zh==", "Zm9=", "====", "Zm 9v"})
        EXPECT_THROW(Base64::Decode(bad), std::invalid_argument) << bad;
}

// Gives the reference result as Base64 text, which callers decode or compare whole.
std::string EvpFormerEncrypt(std::string_view plain, std::string_view password, std::string_view salt) {
    return test::FormerEncrypt(plain, password, salt);
}

TEST(FormerPrefsCipher, ReadsWhatOpenSslWritesAndWritesTheSame) {
    const std::string password = "FormerPassword", salt = "SaltOfTwelve";
    // The empty text and the one of eight characters are the edge cases for block padding; the
    // last one is 32 characters long.
    for (const char* plain : {"", "7", "coinQuantity", "exactly8", "a longer value of several blocks"}) {
        const std::string evp = EvpFormerEncrypt(plain, password, salt);
        // Decrypt gets the length of the salt, not the salt, so it has to take the salt from the
        // data itself.
        EXPECT_EQ(FormerPrefsCipher::Decrypt(Base64::Decode(evp), Bytes(password), salt.size()),
                  Bytes(plain));
        EXPECT_EQ(Base64::Encode(FormerPrefsCipher::Encrypt(Bytes(plain), Bytes(password), Bytes(salt))),
                  evp);
    }
    const std::vector<uint8_t> good = Base64::Decode(EvpFormerEncrypt("value", password, salt));
    EXPECT_THROW(FormerPrefsCipher::Decrypt(good, Bytes("WrongPassword"), salt.size()),
                 std::invalid_argument);
    EXPECT_THROW(FormerPrefsCipher::Decrypt(std::vector<uint8_t>(good.begin(), good.end() - 1),
                                            Bytes(password), salt.size()),
                 std::invalid_argument);
    // A salt length greater than the data must be refused before anything is split off.
    EXPECT_THROW(FormerPrefsCipher::Decrypt(good, Bytes(password), good.size() + 1), std::invalid_argument);
    EXPECT_THROW(FormerPrefsCipher::Encrypt(Bytes("x"), Bytes(password), Bytes("short")),
                 std::invalid_argument);
}

TEST(PrefsCipherSettings, EnvironmentOverridesAreCheckedAndNeverLogged) {
    // Read before any override, as the value to which the later steps must return.
    const std::string builtIn = PrefsCipherSettings::Startup().passwordNew;
    EXPECT_GE(builtIn.size(), PrefsCipherSettings::kMinPasswordNewBytes);
    EXPECT_GE(PrefsCipherSettings::Startup().salt.size(), PrefsCipherSettings::kMinSaltBytes);
    engine::LogCapture log;
    // The change is made after Startup has already been called, so the settings must look at the
    // environment again on a later call.
    setenv("HANGAR_PREFS_PASSWORD_NEW", "from-the-environment-0123", 1);
    EXPECT_EQ(PrefsCipherSettings::Startup().passwordNew, "from-the-environment-0123");
    // Eight bytes are too few: the built-in password comes back, not the previous override, and
    // the warning names the variable without its value.
    setenv("HANGAR_PREFS_PASSWORD_NEW", "tooShort", 1);
    EXPECT_EQ(PrefsCipherSettings::Startup().passwordNew, builtIn);
    // The environment belongs to the whole process, so the variable is removed before the checks
    // of SetStartup and the tests that follow.
    unsetenv("HANGAR_PREFS_PASSWORD_NEW");
    EXPECT_TRUE(log.Contains("HANGAR_PREFS_PASSWORD_NEW is shorter than 16 bytes"));
    EXPECT_FALSE(log.Contains("tooShort"));

    PrefsCipherSettings::SetStartup(PrefsCipherStrings{"old", "SaltOfTwelve", "set-by-a-call-0123456"});
    EXPECT_EQ(PrefsCipherSettings::Startup().passwordNew, "set-by-a-call-0123456");
    // A short password given by call is refused and the one set before stays in force, unlike the
    // environment case, which falls back to the built-in one.
    PrefsCipherSettings::SetStartup(PrefsCipherStrings{"old", "SaltOfTwelve", "short"});
    EXPECT_EQ(PrefsCipherSettings::Startup().passwordNew, "set-by-a-call-0123456");
    engine::Statics::ResetAll();
    EXPECT_EQ(PrefsCipherSettings::Startup().passwordNew, builtIn);
}

// Initialises ZPlayerPrefs with known strings before each test. The former password and salt are
// the ones the reference encryption is given below, so the two outputs can be compared.
class ZPlayerPrefsCipher : public ::testing::Test {
  protected:
    test::TestWorld world;
    void SetUp() override {
        ZPlayerPrefs::Initialize("FormerPassword", "SaltOfTwelve", "CurrentPassword-0123456789");
    }
};

TEST_F(ZPlayerPrefsCipher, FailuresAreWarnedAndPassTheTextThrough) {
    engine::LogCapture log;
    const std::string stored = ZPlayerPrefs::Encrypt("value", ZPlayerPrefs::strPassword_new);
    EXPECT_NE(stored, "value");
    EXPECT_EQ(ZPlayerPrefs::Decrypt(stored, ZPlayerPrefs::strPassword_new), "value");
    // A successful round trip logs nothing, so the four warnings counted below all come from the
    // failing calls.
    EXPECT_EQ(log.lines().size(), 0u);

    // Each call fails at a different stage: text that is not Base64; eight zero bytes, which are
    // whole words but decipher to a bad length word; a key that is too short; and seven bytes that
    // the former cipher refuses. In each case the input comes back unchanged.
    EXPECT_EQ(ZPlayerPrefs::Decrypt("not base64!", ZPlayerPrefs::strPassword_new), "not base64!");
    EXPECT_EQ(ZPlayerPrefs::Decrypt("AAAAAAAAAAA=", ZPlayerPrefs::strPassword_new), "AAAAAAAAAAA=");
    EXPECT_EQ(ZPlayerPrefs::Encrypt("value", "short"), "value");
    EXPECT_EQ(ZPlayerPrefs::Decrypt_old("bm90IERFUw==", ZPlayerPrefs::strPassword_old), "bm90IERFUw==");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains("Decrypt Exception: Base64"));
    EXPECT_TRUE(log.Contains("Decrypt Exception: XXTEA length word"));
    EXPECT_TRUE(log.Contains("Encrypt Exception: XXTEA key"));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(ZPlayerPrefs::strPassword_new), std::string::npos)
            << "a secret reached the log";
        EXPECT_EQ(line.text.find(ZPlayerPrefs::strPassword_old), std::string::npos)
            << "a secret reached the log";
    }

    ZPlayerPrefs::useSecure = false;
    EXPECT_EQ(ZPlayerPrefs::Encrypt("plain", ZPlayerPrefs::strPassword_new), "plain");
    EXPECT_EQ(ZPlayerPrefs::Decrypt("plain", ZPlayerPrefs::strPassword_new), "plain");
}

TEST_F(ZPlayerPrefsCipher, StoredKeysAreDeterministicAndDistinct) {
    EXPECT_EQ(ZPlayerPrefs::Encrypt("coinQuantity", ZPlayerPrefs::strPassword_new),
              ZPlayerPrefs::Encrypt("coinQuantity", ZPlayerPrefs::strPassword_new));
    std::set<std::string> stored;
    // The names differ by a suffix, by swapped numbers or by one letter. A stored key that
    // collided with another would make insert report false, and one entry would overwrite the
    // other.
    for (const char* key :
         {"coinQuantity", "coinQuantity_e", "Retry", "retry_2_7", "retry_7_2", "a", "b", "ab"})
        EXPECT_TRUE(stored.insert(ZPlayerPrefs::Encrypt(key, ZPlayerPrefs::strPassword_new)).second) << key;
    EXPECT_EQ(ZPlayerPrefs::Encrypt_old("Token", ZPlayerPrefs::strPassword_old),
              EvpFormerEncrypt("Token", "FormerPassword", "SaltOfTwelve"));
}

// Stored keys are kept once enciphered; whatever changes the cipher in force is followed.
TEST_F(ZPlayerPrefsCipher, KeptStoredKeysFollowTheCipherInForce) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each change runs between two writes of the same key. "The first password again" initialises
    // with the password already in force, since every round ends by restoring it.
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"a new password",
         [] { ZPlayerPrefs::Initialize("FormerPassword", "SaltOfTwelve", "AnotherPassword-98765"); }},
        {"the first password again",
         [] { ZPlayerPrefs::Initialize("FormerPassword", "SaltOfTwelve", "CurrentPassword-0123456789"); }},
        {"a password too short to key the cipher", [] { ZPlayerPrefs::strPassword_new = "short"; }},
        {"ciphering off", [] { ZPlayerPrefs::useSecure = false; }},
    };
    for (const Case& c : cases) {
        // This write lets ZPlayerPrefs keep the enciphered key before the change is made.
        ZPlayerPrefs::SetString("coinQuantity", "1");
        c.change();
        ZPlayerPrefs::SetString("coinQuantity", c.name);
        // Enciphers the name directly to learn where the second write must have gone. With a short
        // password or ciphering off, this is the plain name, and the expected value is plain as
        // well.
        const std::string fresh = ZPlayerPrefs::Encrypt("coinQuantity", ZPlayerPrefs::strPassword_new);
        EXPECT_EQ(engine::Preferences::GetString(fresh),
                  ZPlayerPrefs::Encrypt(c.name, ZPlayerPrefs::strPassword_new))
            << c.name;
        EXPECT_TRUE(ZPlayerPrefs::HasKey("coinQuantity")) << c.name;
        EXPECT_EQ(ZPlayerPrefs::GetString("coinQuantity"), c.name) << c.name;
        ZPlayerPrefs::DeleteKey("coinQuantity");
        // Looks in the underlying store, so a delete that went to an outdated key would be
        // noticed.
        EXPECT_FALSE(engine::Preferences::HasKey(fresh)) << c.name;
        // The cases alter static members, so both the switch and the passwords are put back before
        // the next round.
        ZPlayerPrefs::useSecure = true;
        ZPlayerPrefs::Initialize("FormerPassword", "SaltOfTwelve", "CurrentPassword-0123456789");
    }
}

// Before initialisation the class defaults are in force; their 14-byte password cannot key
// XXTEA, so entries are written and found under their plain text.
TEST(ZPlayerPrefsDefaults, BeforeInitialiseEntriesPassThroughInClear) {
    test::TestWorld world;
    engine::LogCapture log;
    EXPECT_LT(ZPlayerPrefs::strPassword_new.size(), 16u);
    // Encrypt fails for both the name and the value and hands each back, so the entry is stored
    // readable.
    ZPlayerPrefs::SetString("early", "value");
    EXPECT_EQ(engine::Preferences::GetString("early"), "value");
    EXPECT_EQ(ZPlayerPrefs::GetString("early"), "value");
    EXPECT_TRUE(log.Contains("Encrypt Exception: "));
}

}  // namespace
