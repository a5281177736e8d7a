#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The unlocked-vehicle page: the two merged vehicles, the new one with its name, earning and
// place in the catalogue, and a look at the level after it.
class UnlockedCarHudController : public engine::Component {
  public:
    // From this top level on the page offers the extra vehicle.
    static constexpr int kExtraPlaneFromLevel = 15;

    static inline UnlockedCarHudController* ins = nullptr;

    engine::Ref<engine::Text> carName;
    engine::Ref<engine::Text> carEarningText;
    engine::Ref<engine::Image> newCarImg;
    engine::Ref<engine::Image> lOldCar;
    engine::Ref<engine::Image> rOldCar;
    engine::Ref<engine::Image> nextCarImg;
    engine::Ref<engine::Image> nextCarImgButton;
    engine::Ref<engine::GameObject> nextCarPack;
    engine::Ref<engine::Slider> speedSlider;
    engine::Ref<engine::Slider> EarningsSlider;

    // carIndex is the merged level; the new vehicle is the next one.
    void SetUnlocedCarPage(int carIndex);
    void PlaySoundFx();

    static engine::Sprite PictureOf(int carIndex);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
