/*
 * Checks how the quiz's texts are parsed, looked up and chosen by language. The fixture points the
 * global resource root at a temporary folder with five language files, and Start replaces the
 * LocalizationManager to imitate a new launch. Preferences last from one Start to the next within
 * a test, which is how a stored choice is weighed against the scripted device language. The last
 * test leaves the texts aside and covers how the device language is derived from the locale.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Resources.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/LocalizationManager.h"
#include "platform/SystemLanguage.h"
#include "support/TestWorld.h"

namespace {

// Sets an environment variable for the scope and puts the old value back.
class EnvScope {
  public:
    // Copies the old value into a string at once, because setenv may invalidate the pointer that
    // getenv returned. The name is kept as a pointer, so it must outlive the scope; string
    // literals do.
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvScope() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty string: the
    // destructor unsets it in the first case and writes "" back in the second.
    std::optional<std::string> old_;
};

class QuizLocalizationTest : public ::testing::Test {
  protected:
    test::TestWorld world;
    test::TempDir resources;
    // Initialised before SetUp changes the root, so it holds the value TearDown has to restore for
    // later tests.
    std::filesystem::path before = engine::Resources::Root();

    void SetUp() override {
        engine::Resources::SetRoot(resources.path());
        std::filesystem::create_directories(resources.path() / "Localization");
        // Each file answers "hello" with its own language, so one lookup tells which file was
        // loaded.
        for (const char* language : {"English", "French", "German", "Italian", "Russian"})
            Write(language, std::string("hello = ") + language + "\n");
        // What a path built from a tampered name would reach.
        std::ofstream(resources.path() / "Secret.txt") << "hello = secret\n";
    }
    void TearDown() override { engine::Resources::SetRoot(before); }

    void Write(const std::string& language, const std::string& text) {
        // Binary mode keeps line ends as given. The stream is a temporary, so the file is closed
        // and complete when the statement ends.
        std::ofstream(resources.path() / "Localization" / (language + ".txt"), std::ios::binary) << text;
    }
    // A new start of the quiz's texts: created, then started.
    LocalizationManager* Start() {
        // Ends the previous instance first and gives it a frame to go, so that two never compete
        // for Instance. A pointer from an earlier Start is therefore dead after the next one.
        if (LocalizationManager::Instance)
            engine::GameObject::Destroy(&LocalizationManager::Instance->gameObject());
        world.Frames(1);
        auto* texts = world.Object("LocalizationManager")->AddComponent<LocalizationManager>();
        world.Frames(1);
        return texts;
    }
    // The default marks a key that was never written, which an empty string could not tell apart
    // from a stored empty value.
    static std::string Stored() { return UplayerPrefs::GetString("DuriRarLanguage", "<absent>"); }
};

TEST_F(QuizLocalizationTest, LinesSplitAtTheFirstEqualsAndContinueTheLastValue) {
    auto& texts = *world.Object("Texts")->AddComponent<LocalizationManager>();
    // The first line has no equals sign and no key before it, so it is dropped. "second line"
    // joins title_1 after a newline, while blank lines add nothing. q_1 splits at its first equals
    // sign and keeps the second in the value. A repeated key keeps its last value, which leaves
    // four entries.
    texts.ParseFile(
        "stray line before any key\r\n"
        "title_1 = First\r\n"
        "second line\r\n"
        "\r\n"
        "   \n"
        "q_1 =  a = b, said she  \n"
        "dup = old\n"
        "dup = new\n"
        "  inner key = spaced\n");
    EXPECT_EQ(texts.dict.at("title_1"), "First\nsecond line");
    EXPECT_EQ(texts.dict.at("q_1"), "a = b, said she");
    EXPECT_EQ(texts.dict.at("dup"), "new");
    EXPECT_EQ(texts.dict.count("stray line before any key"), 0u);
    EXPECT_EQ(texts.dict.size(), 4u);
    EXPECT_EQ(texts.dict.at("inner key"), "spaced");
}

TEST_F(QuizLocalizationTest, LookupsCleanTheKeyAndShowAMissingKeyWithoutItsSpaces) {
    auto& texts = *world.Object("Texts")->AddComponent<LocalizationManager>();
    // Parsing keeps the space in "inner key", but a lookup removes it and searches for "innerkey",
    // so that entry cannot be reached. The byte order mark likewise stays part of bom_key's stored
    // name. The literal is split after \xBF because the b that follows is a hex digit and would be
    // read into the escape.
    texts.ParseFile(
        "key = found\ninner key = never\n\xEF\xBB\xBF"
        "bom_key = hidden\n");
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"key", "found"},       {" key\u200B", "found"},       {"\tkey \r\n", "found"},
        {"k e y", "found"},     {"\uFEFFkey", "found"},        {"inner key", "innerkey"},
        {"bom_key", "bom_key"}, {"missing one", "missingone"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts.GetTheString(c.key), c.shown) << "[" << c.key << "]";
    EXPECT_EQ(LocalizationManager::CleanKey("\u00A0 a\u200Bb\u00A0"), "ab") << "no-break spaces trim too";
}

TEST_F(QuizLocalizationTest, TheFirstStartFollowsTheDeviceAndStoresNothing) {
    // Spanish and Unknown have no file here and end at English.
    const struct {
        const char* device;
        const char* loaded;
    } cases[] = {
        {"Spanish", "English"}, {"French", "French"},   {"German", "German"},   {"Italian", "Italian"},
        {"Russian", "Russian"}, {"English", "English"}, {"Unknown", "English"},
    };
    for (const auto& c : cases) {
        platform::SystemLanguage::Script(c.device);
        LocalizationManager* texts = Start();
        EXPECT_EQ(texts->file, std::string("Localization/") + c.loaded) << c.device;
        EXPECT_EQ(texts->GetTheString("hello"), c.loaded) << c.device;
        // Because nothing is stored, the next row's device language still takes effect.
        EXPECT_EQ(Stored(), "<absent>") << c.device;
    }
}

TEST_F(QuizLocalizationTest, AChosenLanguageIsStoredAndWinsOverTheDeviceNextTime) {
    platform::SystemLanguage::Script("French");
    LocalizationManager* texts = Start();
    // Loads the new texts at once and stores the name; the Start below then finds German although
    // the device still says French.
    texts->GermanChange();
    EXPECT_EQ(texts->GetTheString("hello"), "German");
    EXPECT_EQ(Stored(), "German");
    EXPECT_EQ(Start()->GetTheString("hello"), "German");
    Start()->RussianChange();
    EXPECT_EQ(Start()->GetTheString("hello"), "Russian");
}

// The stored name builds the resource path: only the five names load.
TEST_F(QuizLocalizationTest, AStoredNameOutsideTheFiveLoadsEnglish) {
    // With a German device, English in the result shows that a rejected name does not fall back to
    // the device language.
    platform::SystemLanguage::Script("German");
    // The match has to be exact: a different case, a leading space or a valid name followed by
    // more path is refused too.
    for (const char* stored : {"../Secret", "Klingon", "german", "English/../../Secret", " German"}) {
        UplayerPrefs::SetString("DuriRarLanguage", stored);
        LocalizationManager* texts = Start();
        EXPECT_EQ(texts->file, "Localization/English") << stored;
        EXPECT_EQ(texts->GetTheString("hello"), "English") << stored;
    }
}

TEST_F(QuizLocalizationTest, AMissingFileLeavesTheKeysShowing) {
    std::filesystem::remove(resources.path() / "Localization" / "Italian.txt");
    platform::SystemLanguage::Script("Italian");
    LocalizationManager* texts = Start();
    // English.txt exists, yet it is not loaded in place of the missing file; the lookup returns
    // the cleaned key.
    EXPECT_TRUE(texts->dict.empty());
    EXPECT_EQ(texts->GetTheString(" hello "), "hello");
}

TEST_F(QuizLocalizationTest, TheDeviceLanguageComesFromTheProcessLocale) {
    // The part before the first underscore, dash, dot or at sign decides, so fr_CA and fr_FR are
    // alike. C, POSIX and an empty locale name no language.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "German"},
        {"fr_CA", "French"},
        {"it", "Italian"},
        {"ru_RU.KOI8-R", "Russian"},
        {"en_GB.UTF-8", "English"},
        {"es_ES@euro", "Spanish"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"pt-BR", "Portuguese"},
        {"nn_NO", "Norwegian"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SystemLanguage::FromLocale(c.locale), c.language) << c.locale;

    // The first variable set and not empty names the locale.
    const EnvScope all("LC_ALL", ""), messages("LC_MESSAGES", "it_IT.UTF-8"), lang("LANG", "de_DE.UTF-8");
    // LC_ALL is set but empty, so it is passed over, and LC_MESSAGES comes before LANG.
    EXPECT_EQ(platform::SystemLanguage::Current(), "Italian");
    platform::SystemLanguage::Script("Russian");
    EXPECT_EQ(platform::SystemLanguage::Current(), "Russian") << "a test's language wins";
}

}  // namespace
