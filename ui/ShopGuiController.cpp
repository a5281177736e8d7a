/*
 * Fills the vehicle list and switches between the shop's three tabs. Enabling the window copies
 * the catalogue, gives the recycling list its row count and SetCell as the fill callback, and
 * scrolls near the last free car. SetCell then fills a cell and registers it with ShopManager,
 * while CheckFreeOtherShop unlocks the tabs that the level and race type allow. The Open methods
 * check their own conditions again before they switch panels.
 */
#include "ui/ShopGuiController.h"

#include <algorithm>

#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "playfield/CarRepository.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "session/ShopItemController.h"
#include "session/ShopManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/SoundManager.h"
#include "ui/TutorialManager.h"

namespace {
engine::StaticReset reset([] { ShopGuiController::ins = nullptr; });

int LevelIndex() {
    // Without a LevelManager the index counts as 0, which keeps the level-gated tabs closed in the
    // main race.
    return LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
}

// The comparison is strict: in the main race index 9 is still closed and 10 is open. Outside the
// main race the level does not matter.
bool UpgradesOpen() {
    return LevelIndex() > ShopGuiController::kUpgradesLevelIndex || !GameManager::IsMainRace();
}

void PlayClick() {
    if (SoundManager::ins && SoundManager::ins->GetSoundState()) SoundManager::ins->PlayClickSound();
}

// Label and tab are handled separately, so either may be null. It only unlocks; nothing here locks
// a tab again.
void Unlock(engine::Image* tab, engine::Text* label, const char* text) {
    if (label) {
        label->text = text;
        label->fontSize = 60;
    }
    if (!tab) return;
    if (auto* button = tab->gameObject().GetComponent<engine::Button>()) button->SetInteractable(true);
    if (auto* group = tab->gameObject().GetComponent<engine::CanvasGroup>()) {
        group->interactable = true;
        group->alpha = 1;
    }
}
}  // namespace

void ShopGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void ShopGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void ShopGuiController::OnEnable() {
    Test();
    if (ShopManager::ins) {
        ShopManager::ins->UpdateCarBuyablePossibility();
        ShopManager::ins->UpdateDiscountBrooch();
    }
    CheckFreeOtherShop();
}

void ShopGuiController::HandSourceToList() {
    if (!ScrollRect) return;
    // Set before SetItemCount so that the callback is in place when the list asks for cells.
    ScrollRect->fillCell = [this](engine::GameObject& cell, int index) { SetCell(cell, index); };
    ScrollRect->SetItemCount(GetCellCount());
    // Keeps some rows visible above the last free car: 10 gives row 4, while 6 or less gives row
    // 0. The scroll offset is that row times cell height plus spacing.
    const int row = std::max(CarRepository::lastFreeCar - kRowsBeforeLastFree, 0);
    if (auto* scroll = ScrollRect->gameObject().GetComponent<engine::ScrollRect>()) {
        const float step = ScrollRect->cellSize.y + ScrollRect->spacing;
        if (engine::RectTransform* content = scroll->content()) {
            content->SetAnchoredPosition({content->anchoredPosition().x, step * static_cast<float>(row)});
        }
    }
}

void ShopGuiController::Test() {
    firstTimeLoad = true;
    Datas = CarRepository::cars;
    HandSourceToList();
}

void ShopGuiController::FillCarShopItems() {
    Test();
}

void ShopGuiController::SetCell(engine::GameObject& item, int i) {
    auto* cell = item.GetComponent<ShopItemController>();
    if (!cell || i < 0 || i >= GetCellCount()) return;
    // Cells count from 0 and cars from 1, so cell 0 shows car 1. The values are read from the
    // repository at fill time; Datas only supplies the row count here.
    const STRUCT_car row = CarRepository::GetCarByIndex(i + 1);
    cell->SetThisItem(i + 1, row.name, row.isometricView,
                      ShopItemController::IncomeText(row.coinEarning, row.movementSpeed),
                      ShopManager::CalculateCarPrice(row.initialCost, row.beingBoughtQuantity),
                      row.diamondCost, row.enumItemState);
    if (ShopManager::ins) {
        // The cell is registered before the two updates, so they run with it already handed over.
        ShopManager::ins->AddToBuyableButtons(cell);
        ShopManager::ins->UpdateCarBuyablePossibility();
        ShopManager::ins->UpdateDiscountBrooch();
    }
    auto* content =
        carShopScrollContent ? carShopScrollContent->GetComponent<engine::RectTransform>() : nullptr;
    // The content height is overridden only once a far row is filled: in the main race row 98
    // leaves it alone and row 99 sets shoprectsize. Event races do the same from row 19 with their
    // own height.
    if (GameManager::IsMainRace() && i >= kMainTallRow) {
        if (content) content->SetSizeDelta({content->sizeDelta().x, shoprectsize});
        LogManager::Log("70000f");
    } else if (!GameManager::IsMainRace() && i >= kEventTallRow) {
        if (content) content->SetSizeDelta({content->sizeDelta().x, kEventContentHeight});
    }
}

void ShopGuiController::CheckFreeOtherShop() {
    if (UpgradesOpen()) Unlock(UpgradeShopButton.get(), upgradeShopText.get(), "Upgrades");
    // The tab is unlocked from index 14, but OpenBoostShop returns early until 16, so at 14 and 15
    // a call to it changes nothing.
    if (LevelIndex() >= kBoostersShownLevelIndex && GameManager::IsMainRace()) {
        Unlock(BoostShopButton.get(), BoostShopText.get(), "Boosters");
    }
}

void ShopGuiController::SelectTab(int tab) {
    selectedTab = tab;
    // The order must match the numbers the Open methods pass: 0 cars, 1 upgrades, 2 boosters.
    engine::Image* tabs[] = {CarShopButton.get(), UpgradeShopButton.get(), BoostShopButton.get()};
    for (int i = 0; i < 3; ++i)
        if (tabs[i]) tabs[i]->SetSprite(topButton[i == tab ? 0 : 1]);
    PlayClick();
}

void ShopGuiController::OpenCarShop() {
    if (ShopManager::ins) ShopManager::ins->UpdateDiscountBrooch();
    if (BoostShop) BoostShop->SetActive(false);
    if (UpgradeShop) UpgradeShop->SetActive(false);
    if (CarShop) CarShop->SetActive(true);
    SelectTab(0);
    // Refills from the existing Datas without copying the catalogue again, and returns the scroll
    // position to the last free car.
    HandSourceToList();
}

void ShopGuiController::OpenUpgradeShop() {
    // Leaves before touching a panel, so a refused call keeps the current tab and plays no click.
    if (!UpgradesOpen()) return;
    if (BoostShop) BoostShop->SetActive(false);
    if (UpgradeShop) UpgradeShop->SetActive(true);
    SelectTab(1);
}

void ShopGuiController::OpenBoostShop() {
    if (LevelIndex() < kBoostersOpenLevelIndex || !GameManager::IsMainRace()) return;
    if (BoostShop) BoostShop->SetActive(true);
    if (UpgradeShop) UpgradeShop->SetActive(false);
    SelectTab(2);
    // At index 16 this depends on the tutorial item's state; from 17 on it is true regardless.
    // FeatureUnlock receives the negated value.
    const bool due = (TutorialManager::ins && TutorialManager::ins->GetItemState(kBoosterItem)) ||
                     LevelIndex() >= kBoostersExplainedLevelIndex;
    if (HudEvenetHandler::ins)
        HudEvenetHandler::ins->FeatureUnlock(
            kBoosterItem, !due, ToString(ENUM_prefsKeys::boosterTutorialState), kBoosterUnlockStep);
}

void ShopGuiController::ToggleOpenStatus() {
    // Read before SetActive, which changes activeSelf.
    const bool show = !gameObject().activeSelf();
    gameObject().SetActive(show);
    if (show && ShopManager::ins) ShopManager::ins->UpdateCarBuyablePossibility();
}
