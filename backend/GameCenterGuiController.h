#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The Game Center page: sign in, or sign out when signed in.
class GameCenterGuiController : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> noteText;
    engine::Ref<engine::Text> buttontext;

    void SetTexts();
    void SignButton();

  protected:
    void OnEnable() override { SetTexts(); }

  private:
    engine::Routine SignRoutine();
};
