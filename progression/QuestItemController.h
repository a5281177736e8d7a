/*
 * Holds the state of one quest item, which serves achievement, daily and glory quests alike. Call
 * the fill method for the quest's kind first; it sets questMode, which ClaimQuest depends on.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/STRUCT_quest.h"

// One item of the quest window: title, progress bar, prize and the claim button, which shows
// once the progress has reached the requirement.
class QuestItemController : public engine::Component {
  public:
    engine::Ref<engine::Text> questTitle;
    engine::Ref<engine::Text> progressBarText;
    engine::Ref<engine::Text> prizeText;
    engine::Ref<engine::Image> prizeImage;
    engine::Ref<engine::Slider> progressBarSlider;
    engine::Ref<engine::GameObject> claimButton;

    ENUM_questStatus _Status = ENUM_questStatus::notAvailable;
    int _prizeValue = 0;
    // Tells which table _id belongs to, since achievement and daily ids both count from 0.
    ENUM_questMode questMode = ENUM_questMode::achievementsQuest;
    ENUM_dailyMode _dailyMode = ENUM_dailyMode::watchedAds;
    int _carRequireIndex = 0;
    int _requireQuantity = 1;
    // Capped at _requireQuantity by SetProgress, so equality means the requirement is met.
    int _progress = 0;
    int _id = 0;
    // Id of the quest that follows in the chain; 0 means none.
    int _nextQuest = 0;

    engine::Ref<engine::GameObject> particlePos;

    int GetCarRequireIndex() const { return _carRequireIndex; }
    int GetRequireQuantity() const { return _requireQuantity; }
    int GetProgress() const { return _progress; }
    int GetID() const { return _id; }
    void SetCarRequireIndex(int index) { _carRequireIndex = index; }
    // Changes the number alone: the cap, the bar and the claim button follow at the next
    // SetProgress.
    void SetRequireQuantity(int quantity) { _requireQuantity = quantity; }

    void SetQuestItem(int id, int prizeValue, int requireQuantity, int carIndex, ENUM_questStatus status,
                      int nextQuest, ENUM_raceType raceType);
    void SetDailyQuestItem(int id, const std::string& title, int prizeValue, int requireQuantity,
                           ENUM_questStatus status, ENUM_dailyMode dailyMode);
    void SetGloryQuestItem(int threshold, ENUM_questStatus status);
    void SetProgress(int progress);
    void UpdateQuestItemUI();
    void ClaimQuest();

  private:
    void SetTitle(const std::string& text) const;
    void SetPrizeText(const std::string& text) const;
    void SetPrizePicture(const std::string& sprite) const;

    // Guards ClaimQuest, because the object may outlive the first tap for a moment.
    bool claimed_ = false;
};
