/*
 * Passes the exit button and the extra-time popups on to the board through Parking::Instance,
 * which is tested before each use. Opening a popup also holds the board; the two close methods
 * just hide their own object and leave that hold as it is.
 */
#include "minigames/rescue/ButtonHandle.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/Parking.h"
#include "ui/HudEvenetHandler.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {
engine::StaticReset reset([] { ButtonHandle::ins = nullptr; });
}  // namespace

void ButtonHandle::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ButtonHandle::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ButtonHandle::Exit() {
    if (Parking::Instance) Parking::Instance->LeavePlaying();
}

void ButtonHandle::ShowExtraTimePopup() {
    engine::Ref<engine::GameObject>& popup = MiniSave::PackOwned() ? PurchaseExtraTimePopup : ExtraTimePopup;
    if (popup) popup->SetActive(true);
    if (Parking::Instance) Parking::Instance->HoldBoard(true);
}

void ButtonHandle::CloseExtraTimePopup() {
    if (ExtraTimePopup) ExtraTimePopup->SetActive(false);
}

void ButtonHandle::ClosePurchaseExtraTimePopup() {
    if (PurchaseExtraTimePopup) PurchaseExtraTimePopup->SetActive(false);
}

void ButtonHandle::ShowMiniPackOffer() {
    // Has to come first: past this line the level ends as GameOver, whether or not a pack window
    // or popup is there to show.
    if (MiniSave::PackOwned()) return;
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenMiniPackWindow();
    if (ExtraTimePopup) ExtraTimePopup->SetActive(false);
    if (Parking::Instance) Parking::Instance->ChangeGameState(GameState::GameOver);
}
