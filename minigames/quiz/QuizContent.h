#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/quiz/CharactersSO.h"
#include "minigames/quiz/DemoContentSO.h"
#include "minigames/quiz/LiveDemoContentSO.h"
#include "minigames/quiz/MainBackgroundSO.h"
#include "minigames/quiz/StorySO.h"

// Reads the quiz's records from JSON text resources (under "Quiz/") and refuses a record the
// rules cannot use: a per-option array whose length differs from the options', a story or
// question without entries, a figure outside the cast, a cast tag the screens do not know, a
// main menu look with fewer than 19 tiers or without the effect last, or (when the menu's side
// characters and anchors are given) a side character with no entry or no anchor to stand at. A
// refusal names the record in `error` and gives nothing.
class QuizContent {
  public:
    static constexpr std::string_view kCastTags[] = {"Selena", "Anna", "Tina", "Boy", "Effect"};

    static std::optional<CharactersSO> LoadCast(std::string_view path, std::string& error);
    static std::optional<StorySO> LoadStory(std::string_view path, const CharactersSO& cast,
                                            std::string& error);
    // `sideCharacters`: story 1's titles; `anchors`: the menu's figure anchors, 0 for unchecked.
    static std::optional<MainBackgroundSO> LoadMainBackground(
        std::string_view path, const CharactersSO& cast, std::string& error,
        const std::vector<std::string>& sideCharacters = {}, int anchors = 0);
    static std::optional<LiveDemoContentSO> LoadLiveDemo(std::string_view path, const CharactersSO& cast,
                                                         std::string& error);
    static std::optional<DemoContentSO> LoadDemo(std::string_view path, std::string& error);

    // The same from text already read; `name` names the record in an error.
    static std::optional<CharactersSO> ParseCast(std::string_view text, std::string_view name,
                                                 std::string& error);
    static std::optional<StorySO> ParseStory(std::string_view text, std::string_view name,
                                             const CharactersSO& cast, std::string& error);
    static std::optional<MainBackgroundSO> ParseMainBackground(
        std::string_view text, std::string_view name, const CharactersSO& cast, std::string& error,
        const std::vector<std::string>& sideCharacters = {}, int anchors = 0);
    static std::optional<LiveDemoContentSO> ParseLiveDemo(std::string_view text, std::string_view name,
                                                          const CharactersSO& cast, std::string& error);
    static std::optional<DemoContentSO> ParseDemo(std::string_view text, std::string_view name,
                                                  std::string& error);
};
