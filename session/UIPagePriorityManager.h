#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"

// Keeps the level-up page behind the unlocked-vehicle page and tells which of them shows.
class UIPagePriorityManager : public engine::Component, public engine::StateSource {
  public:
    static inline UIPagePriorityManager* ins = nullptr;

    bool isLevelUp = false;
    bool isUnlockedCar = false;

    // A level whose page has not paid all of its rewards yet. The list is saved with the level
    // (see LevelManager) and settled at the next start, so a quit with the page still up, or in
    // the moments between its diamonds and its coins, loses nothing and pays nothing twice.
    struct UnpaidPage {
        int level = 0;
        bool diamondsPaid = false;
        bool operator==(const UnpaidPage&) const = default;
    };

    void ShowLevelUpPage(int level);
    // The page of `level` paid its diamonds, then its coins.
    void DiamondsPaid(int level);
    void CoinsPaid(int level);
    const std::vector<UnpaidPage>& UnpaidPages() const { return unpaid_; }
    // "5,6c": level 5's page unpaid, level 6's coins unpaid; unreadable entries are dropped.
    static std::string UnpaidText(const std::vector<UnpaidPage>& pages);
    static std::vector<UnpaidPage> ParseUnpaid(const std::string& text);
    static std::string UnpaidKey();
    // At start, once the level and the balances are loaded: shows again each saved page that has not paid (it
    // pays when it closes) and pays the coins of those whose diamonds were paid. Levels above `level` were
    // never saved as reached and are dropped.
    void SettleUnpaidPages(int level);
    void ShowUnlockedPage(int carIndex);
    void SetDeactiveLevelUpState() { isLevelUp = false; }
    void SetDeactiveUnlockedPageState() { isUnlockedCar = false; }
    bool GetLevelUpState() const { return isLevelUp; }
    bool GetUnlockPageState() const { return isUnlockedCar; }

    std::string StateName() const override { return "UIPagePriorityManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    // The page checks end with the object; their levels must not hold up later pages.
    void OnDisable() override { pendingLevels_.clear(); }

  private:
    // Waits while the unlocked-vehicle page or an earlier level's page is up, then opens the
    // level-up page for the level.
    engine::Routine LevelUpPageCheck(int level);
    bool MayOpenLevelUpPage(int level) const;

    // Levels passed whose page has not opened yet, oldest first: one gain that passes several
    // levels shows each level's page (and pays its rewards) in turn.
    std::deque<int> pendingLevels_;
    std::vector<UnpaidPage> unpaid_;
};
