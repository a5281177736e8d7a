/*
 * Shows the box value and passes the window's buttons to FreeDeliveryManager, which keeps the
 * value and the reward state.
 */
#include "session/FreeDeliveryGuiController.h"

#include "foundations/CommonFunctions.h"
#include "session/FreeDeliveryManager.h"
#include "ui/HudEvenetHandler.h"

void FreeDeliveryGuiController::SetUiPage(double coin) {
    if (deliveryCoin) deliveryCoin->text = CommonFunctions::GetShowableCoinWithUnit(coin);
}

void FreeDeliveryGuiController::AdsButton() {
    if (FreeDeliveryManager::ins) FreeDeliveryManager::ins->GetDeliveryCoinByAds();
}

void FreeDeliveryGuiController::CloseFreeDeliveryPage() {
    // The manager hides the window and then tells the HUD; without one, the same order is kept
    // here.
    if (FreeDeliveryManager::ins) return FreeDeliveryManager::ins->CloseDeliveryWindow();
    gameObject().SetActive(false);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseFreeDeliveryWindow();
}
