/*
 * Draws one rung of a gold ladder and picks the look of its buy button. Init copies the rung
 * supplied by the subclass into item, and the other methods work from that copy, so a change in
 * the ladder shows only once item is updated. The balance is read from GoldManager at each check.
 */
#include "store/OtherShopItemController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "session/GoldManager.h"

namespace {
constexpr engine::Vector2 kPriceCentred{0, 0};
}  // namespace

void OtherShopItemController::Init(int position, const std::string& type, int /*itemType*/) {
    itemIndex = position;
    item = Rung(position);
    if (title) title->text = item.name;
    if (price) price->text = CommonFunctions::GetShowableCoinWithUnit(item.price);
    Describe(type);
    SetImage();
    // Comes last because the owned and locked looks replace the price text written above.
    SetButtonStatus();
}

void OtherShopItemController::SetImage() {
    if (img) img->SetSprite(Picture(itemIndex));
}

void OtherShopItemController::SetButtonStatus() {
    if (item.isOwned) {
        SetAsOwned();
        return;
    }
    MarkAffordability();
    // Only the rung right after the last owned one can be bought: with rung 2 owned last, 3 is
    // open and 4 is locked. This follows MarkAffordability because it must switch off a button
    // that a sufficient balance has just enabled.
    if (itemIndex > LastOwnedPosition() + 1) SetAsLocked();
}

void OtherShopItemController::MarkAffordability() {
    const bool affordable = item.price <= GoldManager::quantity;
    if (buyButton) buyButton->SetInteractable(affordable);
    if (buyItem) buyItem->alpha = affordable ? 1.f : kUnaffordableAlpha;
}

void OtherShopItemController::SetAsOwned() {
    if (buyButton) {
        buyButton->SetInteractable(false);
        if (auto* image = buyButton->gameObject().GetComponent<engine::Image>()) image->color = kOwnedButton;
    }
    if (goldImageOnButton) goldImageOnButton->SetActive(false);
    SetPriceText("OWNED!", kPriceCentred);
}

void OtherShopItemController::SetAsLocked() {
    if (buyButton) buyButton->SetInteractable(false);
    if (goldImageOnButton) goldImageOnButton->SetActive(false);
    SetPriceText("LOCKED!", kPriceCentred);
}

void OtherShopItemController::SetButtonUnlocked() {
    // Brings back what the owned and locked looks changed: the price text, its place beside the
    // icon, the button colour and the icon.
    SetPriceText(CommonFunctions::GetShowableCoinWithUnit(item.price), kPriceBesideIcon);
    if (buyButton) {
        buyButton->SetInteractable(true);
        if (auto* image = buyButton->gameObject().GetComponent<engine::Image>())
            image->color = kUnlockedButton;
    }
    if (goldImageOnButton) goldImageOnButton->SetActive(true);
    // A balance equal to the price still buys; only a smaller one disables the button again.
    if (item.price > GoldManager::quantity && buyButton) buyButton->SetInteractable(false);
}

void OtherShopItemController::SetPriceText(const std::string& text, engine::Vector2 at) {
    if (!price) return;
    price->text = text;
    price->rectTransform().SetAnchoredPosition(at);
}

bool OtherShopItemController::PayForRung() const {
    // Tested against the copied rung, so an owned or too dear rung returns before any gold is
    // touched.
    if (item.isOwned || item.price > GoldManager::quantity) return false;
    return GoldManager::Reduce(item.price);
}

engine::RectTransform* OtherShopItemController::GetTransform() {
    return gameObject().GetComponent<engine::RectTransform>();
}

engine::RectTransform* OtherShopItemController::ButtonPosition() {
    return buyButton ? buyButton->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}
