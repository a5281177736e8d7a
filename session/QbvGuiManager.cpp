#include "session/QbvGuiManager.h"

#include "ui/GameHudController.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void QbvGuiManager::OnEnable() {
    switch (firstTab) {
        case ENUM_footerNavMenuItems::Boosts:
            OpenBoosts();
            break;
        case ENUM_footerNavMenuItems::Vip:
            OpenVip();
            break;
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
    Show(window, true);
    ShowBackground(menu);
    if (!GameHudController::ins) return;
    if (topBar) {
        GameHudController::ins->ShowTopStatistic();
    } else {
        GameHudController::ins->HideTopStatistic();
    }
}

void QbvGuiManager::CloseAllWindows() {
    Show(QuestWindow, false);
    Show(BoostsWindow, false);
    Show(VipWindow, false);
}

void QbvGuiManager::ShowBackground(ENUM_footerNavMenuItems menu) {
    HideAllBackgrounds();
    switch (menu) {
        case ENUM_footerNavMenuItems::Quest:
            Show(QuestNavBackground, true);
            break;
        case ENUM_footerNavMenuItems::Boosts:
            Show(BoostsNavBackground, true);
            break;
        case ENUM_footerNavMenuItems::Vip:
            Show(VipNavBackground, true);
            break;
    }
}

void QbvGuiManager::HideAllBackgrounds() {
    Show(QuestNavBackground, false);
    Show(BoostsNavBackground, false);
    Show(VipNavBackground, false);
}
