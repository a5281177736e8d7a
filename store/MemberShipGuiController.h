/*
 * Declares the component behind the membership page, whose labels, buttons and description panel
 * are references that may be unset, since the code checks each before use.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The membership page: the member's view or the price and buy buttons.
class MemberShipGuiController : public engine::Component {
  public:
    // Shown when the store gives no price, and again whenever the buy view is restored.
    static constexpr const char* kDefaultPrice = "$4.99";
    static constexpr const char* kMemberText = " You have gold membership ";

    engine::Ref<engine::Button> memberShipButton;
    engine::Ref<engine::GameObject> infoButton;
    engine::Ref<engine::GameObject> descriptionPage;
    engine::Ref<engine::Text> subscribtionText;
    // The last price worked out by OnEnable; it stays between enables.
    std::string price;
    bool withRestore = false;

    void SetSignInButton();
    void ResetSignInButton();
    void SignInButton();
    void MembershipWithoutLogin();
    void OpenDescriptionPage();
    void CloseDescriptionPage();

  protected:
    void OnEnable() override;

  private:
    engine::Text* ButtonText() const;
};
