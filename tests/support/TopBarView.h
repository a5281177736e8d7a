#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/GameHudController.h"

namespace test {

inline engine::Text* TextUnder(engine::GameObject* parent, std::string name) {
    return engine::GameObject::Create(std::move(name), parent)->AddComponent<engine::Text>();
}

// The top bar's controller on `parent` with a text for every field it writes. The groups and
// the message strip are left to the tests that look at them.
inline GameHudController* TopBarWithTexts(engine::GameObject* parent) {
    auto* hud = parent->AddComponent<GameHudController>();
    hud->coinText = TextUnder(parent, "Coins");
    hud->topCoinText = TextUnder(parent, "TopCoins");
    hud->levelText = TextUnder(parent, "Level");
    hud->xpSlider = engine::GameObject::Create("XpBar", parent)->AddComponent<engine::Slider>();
    hud->coinEstimation = TextUnder(parent, "Income");
    hud->diamondQuantityText = TextUnder(parent, "Diamonds");
    hud->goldQuantityText = TextUnder(parent, "Gold");
    hud->userNameText = TextUnder(parent, "UserName");
    hud->messageText = TextUnder(parent, "Message");
    return hud;
}

}  // namespace test
