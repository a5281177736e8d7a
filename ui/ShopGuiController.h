#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "playfield/STRUCT_car.h"

// The shop window: the Car shop, Upgrades and Boosters tabs and the vehicle list, whose cells it
// fills from a copy of the catalogue each time the window is shown.
class ShopGuiController : public engine::Component {
  public:
    static constexpr int kUpgradesLevelIndex = 9;
    static constexpr int kBoostersShownLevelIndex = 14;
    static constexpr int kBoostersOpenLevelIndex = 16;
    // The boosters tab explains itself once: after the booster's unlock popup set its tutorial item,
    // or from this level index on.
    static constexpr int kBoostersExplainedLevelIndex = 17;
    static constexpr int kBoosterItem = 3;
    static constexpr int kBoosterUnlockStep = 40;
    static constexpr int kRowsBeforeLastFree = 6;
    static constexpr float kEventContentHeight = 11908.4f;
    static constexpr int kMainTallRow = 99;
    static constexpr int kEventTallRow = 19;

    static inline ShopGuiController* ins = nullptr;

    engine::Ref<engine::GameObject> CarShop, UpgradeShop, BoostShop;
    engine::Ref<engine::Image> CarShopButton, UpgradeShopButton, BoostShopButton;
    engine::Ref<engine::Text> carShopText, upgradeShopText, BoostShopText;
    engine::Ref<engine::GameObject> carShopScrollContent;
    // [0] the selected tab, [1] an unselected one.
    std::string topButton[2] = {"tabSelected", "tabUnselected"};
    engine::Ref<engine::RecyclingList> ScrollRect;
    std::vector<STRUCT_car> Datas;
    float shoprectsize = 77500;
    engine::Color activeColor{156 / 255.f, 77 / 255.f, 8 / 255.f, 1};
    engine::Color deactiveColor{0, 97 / 255.f, 140 / 255.f, 1};
    bool firstTimeLoad = false;
    // The tab whose label took activeColor.
    int selectedTab = 0;

    void OpenCarShop();
    void OpenUpgradeShop();
    void OpenBoostShop();
    void ToggleOpenStatus();
    void FillCarShopItems();
    void ClearShopList() {}
    int GetCellCount() const { return static_cast<int>(Datas.size()); }
    void SetCell(engine::GameObject& item, int i);
    void DoAwake() {}
    // Rebuilds the list from the catalogue and jumps near the highest unlocked level.
    void Test();
    void CheckFreeOtherShop();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void SelectTab(int tab);
    void HandSourceToList();
};
