#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "session/ENUM_tycoonBoosterType.h"
#include "session/IItemController.h"

// What the three tycoon windows share: the texts, the required vehicle and the purchase. Each
// upgrade gives its type, step, first required level and last-level correction.
class TycoonItemController : public engine::Component, public IItemController {
  public:
    static constexpr int kVehiclesPaid = 3;
    // Above this level the window shows its last-level view.
    static constexpr int kLastBuyableLevel = 28;
    // From this level on the next percentage carries the correction.
    static constexpr int kCorrectedFromLevel = 28;

    engine::Ref<engine::Text> previousPercentage;
    engine::Ref<engine::Text> nextPercentage;
    engine::Ref<engine::Text> QuantityNeeded;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> carLevel;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::Image> carImage;
    engine::Ref<engine::GameObject> TopLevelImage;
    engine::Ref<engine::GameObject> rightPart;
    engine::Ref<engine::GameObject> Arrow;

    void SetIncreaseValue(float value) override { increaseValue_ = value; }
    float GetIncreaseValue() const override { return increaseValue_; }
    void UpdateStats() override;
    void OnBuyClick() override;
    void CheckBuyingPossibility(int howManyCarWeHave) override;
    void SetInfoForLastLevel() override;

    int CurrentLevel() const;
    int NeededCarIndex() const;
    // The description as the scene set it: each refresh fills it anew.
    void SetDescriptionTemplate(std::string text) { descriptionTemplate_ = std::move(text); }
    // Seven significant digits, as a float prints by default, trailing zeros dropped: 21 x 1.65
    // reads 34.65, not the 34.649998 its nearest float would give in full ("3.3", "4.95", "48").
    static std::string PercentText(float value);
    static std::string FillDescription(const std::string& templ, int carIndex, float percentage);

  protected:
    TycoonItemController(ENUM_tycoonBoosterType type, float step, int firstCarIndex, float correction)
        : type_(type), step_(step), firstCarIndex_(firstCarIndex), correction_(correction) {}
    void Awake() override;
    void OnEnable() override;
    // What the upgrade changes in the game once its level has risen.
    virtual void ApplyUpgrade(int /*newLevel*/) {}

  private:
    void Refresh();

    ENUM_tycoonBoosterType type_;
    float step_;
    int firstCarIndex_;
    float correction_;
    float increaseValue_ = 0;
    std::string descriptionTemplate_;
};
