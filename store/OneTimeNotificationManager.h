#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "store/OneTimeOfferUtilities.h"

namespace engine {
class Text;
}  // namespace engine

// The one-time offer: loaded from the API at start, its page shown at most once per run and only
// when a push message asked for it, its purchase and its grant.
class OneTimeNotificationManager : public engine::Component, public engine::StateSource {
  public:
    static inline OneTimeNotificationManager* ins = nullptr;
    static constexpr double kRecheckSeconds = 5;
    static constexpr double kLoadingPollSeconds = 2;
    static constexpr double kPagePollSeconds = 1;
    static constexpr double kAfterStartPagesSeconds = 2;

    OneTimeOfferResult oneTimeOfferResult;
    bool resultLoaded = false;
    // The page was scheduled in this run; never cleared.
    bool resultHandled = false;
    double originalPrice = 0;
    // Page routines started (the page is built once per run).
    int pagesBuilt = 0;

    engine::Ref<engine::GameObject> oneTimeOfferObject;
    engine::Prefab prizePrefab;
    engine::Ref<engine::GameObject> parentOfPrizes;
    // Per bundle type 0 to 6.
    std::vector<std::string> prizesSprites;
    std::vector<std::string> prizesDescription;
    engine::Ref<engine::Text> diamondCount, discountPercent, discountPrice, oldPrice;
    engine::Ref<engine::GameObject> warningMessage;
    // The pages the offer waits out before it shows.
    engine::Ref<engine::GameObject> offlineEarningObject, dailyRewardObject, congratAnimationObject;
    // The tutorial's layer counts as shown while anything on it but its pointing hand is up.
    engine::Ref<engine::GameObject> tutorialCanvasObject, tutorialHandObject;

    // The start-up request of the loading sequence, when a push message asked for the offer.
    engine::Routine Initialize();
    void LoadData();
    // The API's answer to LoadData; none when it did not answer.
    void TakeReply(const std::shared_ptr<OneTimeOfferUtilities>& reply);
    // The bought offer's prize; false, granting nothing, while no offer is loaded.
    bool GiveOneTimeOfferPrize();
    void OnClickedBuy();
    void OpenWarningMsg();
    void CloseWarningMsg();
    void CloseWindow();

    std::string StateName() const override { return "OneTimeNotificationManager"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine PeriodicCheck();
    engine::Routine ShowWhenPagesClosed();
    engine::Routine CreateFromCallback();
    bool StartPageShows() const;
    bool TutorialShows() const;
};
