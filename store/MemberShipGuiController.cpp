/*
 * Shows the membership page either as a member's view or as a price with a buy button. Each time
 * the page is enabled, OnEnable reads the membership from MemberShipManager and the price from
 * IAPManager, then writes one of the two views. MemberShipManager also switches the view itself
 * through SetSignInButton and ResetSignInButton when membership starts or ends. Both buy handlers
 * only pass the request on to that manager.
 */
#include "store/MemberShipGuiController.h"

#include "foundations/LogManager.h"
#include "store/IAPManager.h"
#include "store/MemberShipManager.h"

namespace {
constexpr engine::Color kMemberColour{1, 1, 1, 0.9f};
constexpr engine::Color kOfferColour{1, 1, 1, 1};

// Accepts null and then does nothing, so callers can pass on the result of ButtonText unchecked.
void Write(engine::Text* text, const std::string& value, engine::Color colour) {
    if (!text) return;
    text->text = value;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = colour;
}
}  // namespace

engine::Text* MemberShipGuiController::ButtonText() const {
    if (!memberShipButton) return nullptr;
    return memberShipButton->gameObject().GetComponentInChildren<engine::Text>(true);
}

// Works with either manager missing: no MemberShipManager counts as not being a member, and no
// IAPManager leaves the price to the fallback below.
void MemberShipGuiController::OnEnable() {
    LogManager::Log("on initialized local price");
    MemberShipManager* member = MemberShipManager::ins;
    if (member) {
        LogManager::Log("on initialized local price MemberShipManager is not null");
        if (member->isMember) {
            LogManager::Log("on initialized local price User is a member");
            SetSignInButton();
        }
    } else {
        LogManager::Warning("on initialized local price MemberShipManager is null");
    }
    if (IAPManager::Instance) {
        LogManager::Log("on initialized local price IAPManager instance is not null");
        price = IAPManager::Instance->GetProductPriceBySKU(IAPManager::PRODUCT_MEMBER_SHIP);
        if (price.empty()) price = kDefaultPrice;
        LogManager::Log("on initialized local price Retrieved price from IAPManager: " + price);
    } else {
        LogManager::Warning("on initialized local price IAPManager instance is null");
    }
    // Reached with an empty price only when there was no IAPManager and no earlier price. A price
    // kept from an earlier enable is used again.
    if (price.empty()) {
        LogManager::Log("on initialized local price Price is null or empty, setting default price: $4.99");
        price = kDefaultPrice;
    }
    // Members are left out because SetSignInButton may have put the member text into this same
    // label, and the price would overwrite it.
    if (subscribtionText && !(member && member->isMember)) {
        subscribtionText->text = price;
        LogManager::Log("on initialized local price Subscription text set to: " + price);
    } else {
        LogManager::Warning("on initialized local price Subscription text is null");
    }
}

void MemberShipGuiController::SetSignInButton() {
    if (infoButton) infoButton->SetActive(false);
    if (memberShipButton) memberShipButton->SetInteractable(false);
    engine::Text* text = ButtonText();
    // Uses the separate subscription label when the button is missing or has no text of its own.
    Write(text ? text : subscribtionText.get(), kMemberText, kMemberColour);
}

void MemberShipGuiController::ResetSignInButton() {
    if (infoButton) infoButton->SetActive(true);
    if (memberShipButton) memberShipButton->SetInteractable(true);
    Write(ButtonText(), kDefaultPrice, kOfferColour);
}

void MemberShipGuiController::SignInButton() {
    if (MemberShipManager::ins) MemberShipManager::ins->StartMemberSignIn();
}

void MemberShipGuiController::MembershipWithoutLogin() {
    if (MemberShipManager::ins) MemberShipManager::ins->StartMemberSignIn();
}

void MemberShipGuiController::OpenDescriptionPage() {
    if (descriptionPage) descriptionPage->SetActive(true);
}

void MemberShipGuiController::CloseDescriptionPage() {
    if (descriptionPage) descriptionPage->SetActive(false);
}
