#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

enum class ENUM_footerNavMenuItems : int { Quest = 1, Boosts = 2, Vip = 3 };

// The tabs of the window that holds the quests, the boosts and the VIP pages.
class QbvGuiManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> QuestWindow;
    engine::Ref<engine::GameObject> BoostsWindow;
    engine::Ref<engine::GameObject> VipWindow;
    engine::Ref<engine::GameObject> QuestNavBackground;
    engine::Ref<engine::GameObject> BoostsNavBackground;
    engine::Ref<engine::GameObject> VipNavBackground;
    // The tab shown each time the window is shown.
    ENUM_footerNavMenuItems firstTab = ENUM_footerNavMenuItems::Quest;

    void OpenQuest();
    void OpenBoosts();
    void OpenVip();
    void CloseAllWindows();
    void ShowBackground(ENUM_footerNavMenuItems menu);
    void HideAllBackgrounds();

  protected:
    void OnEnable() override;

  private:
    void Open(ENUM_footerNavMenuItems menu, engine::Ref<engine::GameObject>& window, bool topBar);
};
