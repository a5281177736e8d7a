/*
 * Shows one of three tabs at a time. Each opener goes through one shared routine that hides the
 * windows and tab backgrounds before showing the chosen pair, so no earlier tab stays visible. The
 * routine then sets the HUD's top bar, which is shown for quests and boosts and hidden for VIP.
 * Enabling the window opens the configured first tab.
 */
#include "session/QbvGuiManager.h"

#include "engine/core/GameObjectShown.h"
#include "ui/GameHudController.h"

namespace {}  // namespace

void QbvGuiManager::OnEnable() {
    switch (firstTab) {
        case ENUM_footerNavMenuItems::Boosts:
            OpenBoosts();
            break;
        case ENUM_footerNavMenuItems::Vip:
            OpenVip();
            break;
        // Quest and any value outside the enum end up here, so the window still opens on a page.
        default:
            OpenQuest();
            break;
    }
}

void QbvGuiManager::OpenQuest() {
    Open(ENUM_footerNavMenuItems::Quest, QuestWindow, true);
}

void QbvGuiManager::OpenBoosts() {
    Open(ENUM_footerNavMenuItems::Boosts, BoostsWindow, true);
}

void QbvGuiManager::OpenVip() {
    Open(ENUM_footerNavMenuItems::Vip, VipWindow, false);
}

void QbvGuiManager::Open(ENUM_footerNavMenuItems menu, engine::Ref<engine::GameObject>& window, bool topBar) {
    CloseAllWindows();
    engine::SetShown(window, true);
    ShowBackground(menu);
    // The tab has already switched by now, so a missing HUD costs only the top bar change.
    if (!GameHudController::ins) return;
    if (topBar) {
        GameHudController::ins->ShowTopStatistic();
    } else {
        GameHudController::ins->HideTopStatistic();
    }
}

void QbvGuiManager::CloseAllWindows() {
    engine::SetShown(QuestWindow, false);
    engine::SetShown(BoostsWindow, false);
    engine::SetShown(VipWindow, false);
}

void QbvGuiManager::ShowBackground(ENUM_footerNavMenuItems menu) {
    // The switch below only shows a background, so the previous one has to be hidden first.
    HideAllBackgrounds();
    switch (menu) {
        case ENUM_footerNavMenuItems::Quest:
            engine::SetShown(QuestNavBackground, true);
            break;
        case ENUM_footerNavMenuItems::Boosts:
            engine::SetShown(BoostsNavBackground, true);
            break;
        case ENUM_footerNavMenuItems::Vip:
            engine::SetShown(VipNavBackground, true);
            break;
    }
}

void QbvGuiManager::HideAllBackgrounds() {
    engine::SetShown(QuestNavBackground, false);
    engine::SetShown(BoostsNavBackground, false);
    engine::SetShown(VipNavBackground, false);
}
