/*
 * Decides once a second which of four offer buttons the player has earned and switches each on a
 * single time. ReadProgress gathers the game's state, DueFor turns it into conditions without
 * touching anything, and Reveal applies the result. The shown_ flags latch, so a condition that
 * later turns false hides nothing here.
 */
#include "ui/OfferButtonsReveal.h"

#include "engine/core/Time.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/rescue/MiniGameManager.h"
#include "playfield/CarRepository.h"
#include "services/CrossSellingManager.h"
#include "session/FreeUpgradeManager.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"
#include "ui/TutorialManager.h"

namespace {
constexpr const char* kNotBuiltNote = "NotBuilt";
bool Active(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// A page the window hub built as a shell still carries its "not built yet" note in its box; the
// feature's own page has none.
bool Built(const engine::Ref<engine::GameObject>& page) {
    // A missing page, or one without a "Box" child, counts as not built.
    engine::GameObject* box = page ? page->FindChild("Box") : nullptr;
    if (!box) return false;
    for (size_t i = 0; i < box->childCount(); ++i)
        if (engine::GameObject* child = box->GetChild(i);
            child->name() == kNotBuiltNote && child->activeSelf())
            return false;
    return true;
}

void Hide(const engine::Ref<engine::GameObject>& button) {
    if (button) button->SetActive(false);
}
}  // namespace

// Works on its argument alone. With the default Progress the free upgrade stays off until
// topVehicle reaches 6.
OfferButtonsReveal::Due OfferButtonsReveal::DueFor(const Progress& p) {
    Due due;
    due.powerUp = p.shopShown && p.powerUpPageBuilt;
    due.miniPack = p.mainRace && p.levelIndex >= MiniGameManager::gameUnlockLevel;
    due.cross = p.mainRace && p.levelIndex >= CrossSellingManager::kSecondLevelIndex && !p.thirdCrossRewarded;
    due.freeUpgrade = p.topVehicle >= p.freeUpgradeFrom;
    return due;
}

OfferButtonsReveal::Progress OfferButtonsReveal::ReadProgress() const {
    Progress p;
    p.mainRace = GameManager::IsMainRace();
    p.levelIndex = TutorialManager::CurrentLevelIndex();
    p.topVehicle = CarRepository::lastFreeCar;
    // Without a manager the default level in Progress stands.
    if (FreeUpgradeManager::ins) p.freeUpgradeFrom = FreeUpgradeManager::ins->startLevel;
    p.shopShown = Active(shopButton);
    p.powerUpPageBuilt = Built(powerUpPage);
    p.thirdCrossRewarded = UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::ThirdCrossReward), 0) == 1;
    return p;
}

void OfferButtonsReveal::Start() {
    // The window hub builds the power-up page after the HUD.
    if (!powerUpPage && HudEvenetHandler::ins) powerUpPage = HudEvenetHandler::ins->PowerUpShop;
    // All four start hidden, so the Reveal below can already show those that are due.
    for (const auto* button : {&powerUpButton, &miniPackButton, &crossButton, &freeUpgradeButton})
        Hide(*button);
    Reveal();
}

void OfferButtonsReveal::Update() {
    // Unscaled time keeps the check running while the game's time scale is 0.
    sinceCheck_ += engine::Time::unscaledDeltaTime;
    if (sinceCheck_ < kCheckEverySeconds) return;
    sinceCheck_ = 0;
    Reveal();
}

void OfferButtonsReveal::Reveal() {
    const Due due = DueFor(ReadProgress());
    const auto show = [](bool now, bool& shown, const engine::Ref<engine::GameObject>& button) {
        if (!now || shown) return;
        // Latched before the button is tested. Later checks then return early and cannot switch on
        // a button that its feature has hidden since.
        shown = true;
        if (button) button->SetActive(true);
    };
    show(due.powerUp, shown_.powerUp, powerUpButton);
    show(due.miniPack, shown_.miniPack, miniPackButton);
    show(due.cross, shown_.cross, crossButton);
    show(due.freeUpgrade, shown_.freeUpgrade, freeUpgradeButton);
}

nlohmann::json OfferButtonsReveal::DumpState() const {
    // Reports the latches, not whether the buttons are active now.
    return {{"powerUp", shown_.powerUp},
            {"miniPack", shown_.miniPack},
            {"cross", shown_.cross},
            {"freeUpgrade", shown_.freeUpgrade}};
}
