#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One leaderboard row: place, name, coins, pictures and medal, coloured by place; the player's
// own row also decides each frame where the pinned copy of it shows.
class SingleRankController : public engine::Component {
  public:
    static constexpr size_t kNameLimit = 14;
    // Row colours, 8 bits a channel.
    static constexpr engine::Color kOddTop{255 / 255.f, 198 / 255.f, 43 / 255.f, 1};
    static constexpr engine::Color kOddTopBack{200 / 255.f, 122 / 255.f, 52 / 255.f, 1};
    static constexpr engine::Color kEvenTop{255 / 255.f, 223 / 255.f, 43 / 255.f, 1};
    static constexpr engine::Color kEvenTopBack{200 / 255.f, 139 / 255.f, 52 / 255.f, 1};
    static constexpr engine::Color kYouTop{66 / 255.f, 222 / 255.f, 198 / 255.f, 1};
    static constexpr engine::Color kYouTopBack{12 / 255.f, 139 / 255.f, 120 / 255.f, 1};
    static constexpr engine::Color kYouCoin{12 / 255.f, 139 / 255.f, 120 / 255.f, 1};
    static constexpr engine::Color kYouCoinBack{4 / 255.f, 96 / 255.f, 82 / 255.f, 1};
    static constexpr engine::Color kYouText{4 / 255.f, 96 / 255.f, 82 / 255.f, 1};

    engine::Ref<engine::Text> id;
    engine::Ref<engine::Text> txtUserName;
    engine::Ref<engine::Text> coinQuantity;
    engine::Ref<engine::Image> pic;
    engine::Ref<engine::Image> country;
    engine::Ref<engine::Image> medal;
    engine::Ref<engine::Image> Diamond_prize;
    engine::Ref<engine::Text> prizeText;
    engine::Ref<engine::Image> topBackground;
    engine::Ref<engine::Image> topBackgroundBack;
    engine::Ref<engine::Image> coinBackground;
    engine::Ref<engine::Image> coinBackgroundBack;
    bool isYou = false;

    void SetInfo(int _id, const std::string& _userName, const std::string& _coinQuantity,
                 const std::string& picture, bool isYou, bool isEvent, const std::string& location);
    engine::Routine UseCD();

    // A name as the central race shows it: cut to 13 characters and ".." beyond 14.
    static std::string ShownName(const std::string& name);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Colour(int place);
    void ShowPrize(int place);
    void Pin();
};
