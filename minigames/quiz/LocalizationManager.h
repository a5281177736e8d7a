#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// The story quiz's texts: one language file ("Localization/<language>") read into a table, and
// keys turned into texts when the screens draw them. The chosen language is saved; the first
// start follows the device's language.
class LocalizationManager : public engine::Component, public engine::StateSource {
  public:
    static inline LocalizationManager* Instance = nullptr;
    // The only names that load; any other stored or asked name loads English.
    static constexpr std::array<std::string_view, 5> kLanguages = {"English", "French", "German", "Italian",
                                                                   "Russian"};

    // The language chooser.
    engine::Ref<engine::GameObject> LanguagePopUp;
    std::unordered_map<std::string, std::string> dict;
    // The resource last loaded, and its language.
    std::string file;
    std::string language;

    // The text of the cleaned key, or the cleaned key itself when the table lacks it.
    std::string GetTheString(std::string_view key) const;
    void LoadLanguage(std::string_view name);
    // The saved language, else the device's (not saved).
    void LoadLanguageForFirstTime();
    // One entry a line: "key = value"; a line without "=" continues the last value.
    void ParseFile(std::string_view text);
    // Trims, then drops every CR, LF, zero-width space, byte-order mark and space.
    static std::string CleanKey(std::string_view key);
    // Trims white space as the text type of the file format does: ASCII and Unicode spaces, but
    // not the zero-width space or the byte-order mark.
    static std::string_view Trim(std::string_view text);

    // The chooser's buttons.
    void ShowPopUp();
    void HidePopUp();
    void EnglishChange();
    void FrenchChange();
    void GermanChange();
    void ItalianChange();
    void RussianChange();

    std::string StateName() const override { return "LocalizationManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static constexpr double kTouchPause = 0.2;
    void Choose(std::string_view name);
    engine::Routine AllowTouchSoon();
};
