/*
 * Copies the developer settings between the panel and MiniSave by way of two tables, one for typed
 * numbers and one for choice lists. Each row ties a member of the panel to the getter and setter
 * of one setting, so loading and storing are plain loops over the same rows. Start fills the
 * panel; SubmitReload writes it back and then loads the start scene. A new setting needs a member
 * in the header and a row here.
 */
#include "minigames/rescue/DevOptions.h"

#include <functional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/InputField.h"
#include "foundations/PrefsNumberText.h"
#include "minigames/rescue/MiniSave.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {

constexpr int kStartScene = 0;

// Each row names the same MiniSave function twice: the pointer types pick the overload that takes
// nothing and returns an int for `get`, and the one that takes an int for `set`.
struct Field {
    engine::Ref<engine::InputField> DevOptions::*input;
    int (*get)();
    void (*set)(int);
};

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {&DevOptions::time, MiniSave::GameDuration, MiniSave::GameDuration},
        {&DevOptions::xp, MiniSave::RequiredXp, MiniSave::RequiredXp},
        {&DevOptions::timerBox, MiniSave::TimerPerBoxDrop, MiniSave::TimerPerBoxDrop},
        {&DevOptions::bombBox, MiniSave::BombPerBoxDrop, MiniSave::BombPerBoxDrop},
        {&DevOptions::trapBox, MiniSave::TrapPerBoxDrop, MiniSave::TrapPerBoxDrop},
        {&DevOptions::xpBox, MiniSave::XpPerBoxDrop, MiniSave::XpPerBoxDrop},
        {&DevOptions::xpTrapBox, MiniSave::XpTrapPerBoxDrop, MiniSave::XpTrapPerBoxDrop},
        {&DevOptions::boxDuration, MiniSave::TimerBoxDuration, MiniSave::TimerBoxDuration},
        {&DevOptions::bombDuration, MiniSave::BombBoxDuration, MiniSave::BombBoxDuration},
        {&DevOptions::trapDuration, MiniSave::TrapBoxDuration, MiniSave::TrapBoxDuration},
        {&DevOptions::xpDuration, MiniSave::XpBoxDuration, MiniSave::XpBoxDuration},
        {&DevOptions::xpTrapDuration, MiniSave::XpTrapBoxDuration, MiniSave::XpTrapBoxDuration},
        {&DevOptions::lv1, MiniSave::Level1Chance, MiniSave::Level1Chance},
        {&DevOptions::lv2, MiniSave::Level2Chance, MiniSave::Level2Chance},
        {&DevOptions::lv3, MiniSave::Level3Chance, MiniSave::Level3Chance},
        {&DevOptions::lv4, MiniSave::Level4Chance, MiniSave::Level4Chance},
    };
    return fields;
}

struct Choice {
    DevOptions::ChoiceList DevOptions::*list;
    int (*get)();
    void (*set)(int);
};

const std::vector<Choice>& Choices() {
    static const std::vector<Choice> choices = {
        {&DevOptions::parkingDimensions, MiniSave::ParkingDimensionIndex, MiniSave::ParkingDimensionIndex},
        {&DevOptions::gameType, MiniSave::GameType, MiniSave::GameType},
        {&DevOptions::weatherType, MiniSave::GameWeatherType, MiniSave::GameWeatherType},
    };
    return choices;
}

}  // namespace

void DevOptions::Start() {
    LoadValues();
}

void DevOptions::LoadValues() {
    // A row whose input is not set is passed over here, while SubmitReload counts it as a failure.
    for (const Field& field : Fields())
        if (const auto& input = this->*field.input) input->SetText(PrefsNumberText::FormatInt(field.get()));
    for (const Choice& choice : Choices()) (this->*choice.list).value = choice.get();
}

bool DevOptions::SubmitReload() {
    // Parses and stores one row at a time, with no undo. If `xp` holds "abc", the new `time` is
    // already stored, while `timerBox` and the rows after it keep their old values, as do the
    // choice lists.
    for (const Field& field : Fields()) {
        const auto& input = this->*field.input;
        const std::optional<int> number = input ? PrefsNumberText::ParseInt(input->text()) : std::nullopt;
        if (!number) {
            engine::Debug::LogError("Developer value \"" + (input ? input->text() : std::string()) +
                                    "\" is no whole number");
            return false;
        }
        field.set(*number);
    }
    // Reached once every number has parsed and been stored, so the scene loads after the last
    // setting is written.
    for (const Choice& choice : Choices()) choice.set((this->*choice.list).value);
    engine::SceneManager::Get().LoadScene(kStartScene);
    return true;
}
