/*
 * Runs the tutorial one step at a time, keeping only the step's id in preferences. Start turns
 * that id into a row of TutorialRepository and logs it; a matching OnGameEvent calls Advance,
 * which follows nextId, saves and looks up the new row. With no repository or no row for the id,
 * _currentStep is empty and events are ignored.
 */
#include "ui/TutorialManagerV2.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "foundations/LogManager.h"
#include "ui/TutorialRepository.h"

namespace {
engine::StaticReset reset([] { TutorialManagerV2::_instance = nullptr; });

constexpr int kFirstStep = 1;

// The plain preference as a whole number; a text that is not one reads as the first step.
int ReadStepId() {
    if (!engine::Preferences::HasKey(TutorialManagerV2::kStepKey)) return kFirstStep;
    const std::string text = engine::Preferences::GetString(TutorialManagerV2::kStepKey);
    int value = kFirstStep;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "7x" parses as 7 but stops before the x, so step 1 is
    // returned.
    return error == std::errc() && end == text.data() + text.size() ? value : kFirstStep;
}
}  // namespace

TutorialManagerV2* TutorialManagerV2::Instance() {
    if (!_instance) engine::GameObject::Create("TutorialManagerV2")->AddComponent<TutorialManagerV2>();
    return _instance;
}

void TutorialManagerV2::Awake() {
    if (!engine::ClaimFirstInstance(_instance, this)) return;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void TutorialManagerV2::Start() {
    LoadState();
    ShowCurrentStep();
}

void TutorialManagerV2::OnDestroy() {
    engine::ReleaseInstance(_instance, this);
}

void TutorialManagerV2::LoadState() {
    _currentStepId = ReadStepId();
    _currentStep =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(_currentStepId) : std::nullopt;
}

void TutorialManagerV2::ShowCurrentStep() {
    _currentStep =
        TutorialRepository::Instance ? TutorialRepository::Instance->GetStep(_currentStepId) : std::nullopt;
    if (_currentStep)
        LogManager::Log("Tutorial Step " + std::to_string(_currentStep->id) + ": " +
                        _currentStep->description);
}

void TutorialManagerV2::OnGameEvent(int triggerType, int value) {
    // Both numbers must match exactly; ShowsFor is not used, so a step with type 4 and value 3
    // ignores the event (4, 9).
    if (_currentStep && _currentStep->triggerType == triggerType && _currentStep->triggerValue == value)
        Advance();
}

void TutorialManagerV2::Advance() {
    if (!_currentStep) return;
    // A row without nextId leads to id 0. The id is saved even when no row has it, and the
    // tutorial then stays stopped after a restart too.
    _currentStepId = _currentStep->nextId;
    SaveState();
    ShowCurrentStep();
}

void TutorialManagerV2::SaveState() const {
    engine::Preferences::SetString(kStepKey, std::to_string(_currentStepId));
}
