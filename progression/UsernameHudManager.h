#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// The name window: a field of letters and digits, its continue button and a busy sign while
// the name change asks the API.
class UsernameHudManager : public engine::Component, public engine::StateSource {
  public:
    static inline UsernameHudManager* ins = nullptr;

    engine::Ref<engine::InputField> username;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::GameObject> loading;
    int characterLimit = 15;

    // Letters and digits only, 1 to characterLimit of them.
    bool IsValidName(const std::string& name) const;
    static bool IsValidName(const std::string& name, int limit);

    void ChangeUsernameButton();
    void CheckedInputText();
    void InteractableButton();
    void NotInteractableButton();
    void Closeloading();

    std::string StateName() const override { return "UsernameHudManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
