#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The Play Games sign-in page: whether the player is signed in, and the button that leads to the
// sign-in prompt.
class GooglePlayGuiController : public engine::Component {
  public:
    static constexpr const char* loginNote =
        "If you log in, all information, including your level, Planes you have received, purchases, etc., "
        "will "
        "be held liable.";
    static constexpr const char* logoutNote =
        "You are logged in with Google Play. To log out, please use the Google Play Games app settings.";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> buttontext;
    engine::Ref<engine::Text> noteText;
    engine::Ref<engine::Button> signButton;

    void SetTheLoginButton();
    void SignButton();

  protected:
    void OnEnable() override { SetTheLoginButton(); }
};
