/*
 * Reads one language file into a table and answers lookups from it. Start picks the language from
 * the saved choice or the device, and the chooser's buttons go through Choose, which loads, saves
 * and closes the popup. A failed lookup returns the cleaned key, so screens have something to draw
 * even with an empty table.
 */
#include "minigames/quiz/LocalizationManager.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsKeyExtensions.h"
#include "minigames/quiz/UIManager.h"
#include "platform/SystemLanguage.h"

namespace {
engine::StaticReset reset([] { LocalizationManager::Instance = nullptr; });

constexpr std::string_view kFolder = "Localization/";
constexpr std::string_view kEnglish = "English";

// The length of the white-space character that ends `text` (0 when there is none) or starts it.
size_t SpaceAtEnd(std::string_view t) {
    if (t.empty()) return 0;
    const unsigned char last = t.back();
    if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
    // These spaces take two or three bytes each in UTF-8, so the result is a byte count that Trim
    // can cut off directly.
    for (std::string_view space :
         {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
          "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"})
        if (t.ends_with(space)) return space.size();
    return 0;
}

size_t SpaceAtStart(std::string_view t) {
    if (t.empty()) return 0;
    const unsigned char first = t.front();
    if (first == ' ' || (first >= '\t' && first <= '\r')) return 1;
    for (std::string_view space :
         {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
          "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"})
        if (t.starts_with(space)) return space.size();
    return 0;
}

void EraseAll(std::string& text, std::string_view part) {
    // After an erase the search resumes at the same position, where the following text has moved
    // up, so adjacent repeats are caught too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

bool KnownLanguage(std::string_view name) {
    return std::ranges::find(LocalizationManager::kLanguages, name) != LocalizationManager::kLanguages.end();
}
}  // namespace

void LocalizationManager::Awake() {
    engine::ClaimFirstInstance(Instance, this);
}

void LocalizationManager::Start() {
    LoadLanguageForFirstTime();
}

void LocalizationManager::OnDestroy() {
    engine::ReleaseInstance(Instance, this);
}

std::string_view LocalizationManager::Trim(std::string_view text) {
    for (size_t n = SpaceAtStart(text); n; n = SpaceAtStart(text)) text.remove_prefix(n);
    for (size_t n = SpaceAtEnd(text); n; n = SpaceAtEnd(text)) text.remove_suffix(n);
    return text;
}

std::string LocalizationManager::CleanKey(std::string_view key) {
    std::string clean(Trim(key));
    for (std::string_view part : {"\r", "\n", "\u200B", "\uFEFF", " "}) EraseAll(clean, part);
    return clean;
}

std::string LocalizationManager::GetTheString(std::string_view key) const {
    const std::string clean = CleanKey(key);
    if (const auto found = dict.find(clean); found != dict.end()) {
        LogManager::Log("FOUND: " + clean + " -> " + found->second);
        return found->second;
    }
    LogManager::Log("MISSING KEY: [" + clean + "]");
    return clean;
}

// Starts from an empty table, so no text of the previous language survives. When a key occurs
// twice, the later value wins.
void LocalizationManager::ParseFile(std::string_view text) {
    dict.clear();
    // Points at the value that continuation lines extend. References into an unordered_map survive
    // rehashing, so it stays valid as entries are added.
    std::string* last = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a newline; the remaining text is then used up whole, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank lines are dropped without ending the entry, so a continuation may still follow
        // one.
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            // The line break is put back between the parts. A line without "=" before the first
            // entry has nothing to extend and is ignored.
            if (last) *last += "\n" + std::string(line);
            continue;
        }
        // Only the first "=" splits the line: "a = b = c" gives the key "a" and the value "b = c".
        std::string& value = dict[std::string(Trim(line.substr(0, equals)))];
        value = std::string(Trim(line.substr(equals + 1)));
        last = &value;
    }
}

void LocalizationManager::LoadLanguage(std::string_view name) {
    if (!KnownLanguage(name)) {
        LogManager::Warning("The quiz has no language \"" + std::string(name) + "\"; English instead");
        name = kEnglish;
    }
    // Both names are set before the read, so after a missing file they still tell which one was
    // asked for, while the table is empty.
    file = std::string(kFolder) + std::string(name);
    language = std::string(name);
    const auto text = engine::Resources::LoadText(file);
    if (!text) {
        LogManager::Error("The quiz's language file " + file + " is missing");
        dict.clear();
        return;
    }
    ParseFile(*text);
}

void LocalizationManager::LoadLanguageForFirstTime() {
    const std::string stored = PrefsKeyExtensions::GetString(ENUM_prefsKeys::DuriRarLanguage, "");
    // A stored name that is not known goes through LoadLanguage's warning and ends in English. An
    // unknown device language is replaced below without a warning.
    if (!stored.empty()) return LoadLanguage(stored);
    const std::string device = platform::SystemLanguage::Current();
    LoadLanguage(KnownLanguage(device) ? device : kEnglish);
}

void LocalizationManager::ShowPopUp() {
    if (LanguagePopUp) LanguagePopUp->SetActive(true);
    // Keeps the quiz from reacting to touches while the chooser is open; AllowTouchSoon lifts this
    // after closing.
    if (UIManager::Instance) UIManager::Instance->CanTouch = false;
}

void LocalizationManager::HidePopUp() {
    if (LanguagePopUp) LanguagePopUp->SetActive(false);
    StartCoroutine(AllowTouchSoon());
}

engine::Routine LocalizationManager::AllowTouchSoon() {
    co_await engine::WaitForSeconds(kTouchPause);
    // The instance is looked up after the wait, since the UIManager may have gone in the meantime.
    if (UIManager::Instance) UIManager::Instance->CanTouch = true;
}

void LocalizationManager::Choose(std::string_view name) {
    LoadLanguage(name);
    PrefsKeyExtensions::SetString(ENUM_prefsKeys::DuriRarLanguage, name);
    HidePopUp();
}

void LocalizationManager::EnglishChange() {
    Choose("English");
}
void LocalizationManager::FrenchChange() {
    Choose("French");
}
void LocalizationManager::GermanChange() {
    Choose("German");
}
void LocalizationManager::ItalianChange() {
    Choose("Italian");
}
void LocalizationManager::RussianChange() {
    Choose("Russian");
}

nlohmann::json LocalizationManager::DumpState() const {
    return {{"language", language},
            {"file", file},
            {"keys", dict.size()},
            {"stored", PrefsKeyExtensions::GetString(ENUM_prefsKeys::DuriRarLanguage, "")}};
}
