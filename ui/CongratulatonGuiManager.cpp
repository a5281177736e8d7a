/*
 * Fills one shared congratulation page for many kinds of reward. Each public view chooses a
 * picture and a text, then goes through the same building blocks for layout and buttons, mostly by
 * way of StandardView or CrossView. As the widgets are reused, a view must set everything an
 * earlier one may have changed. The views do not open the page; they set its contents.
 */
#include "ui/CongratulatonGuiManager.h"

#include <cstdio>

#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "foundations/LogManager.h"
#include "progression/GloryCollectedRepositories.h"
#include "session/GameManager.h"
#include "session/RewardBoxManager.h"

namespace {

engine::StaticReset reset([] { CongratulatonGuiManager::ins = nullptr; });

// One set of sizes and positions for the picture, its two particle effects and the text, applied
// as a whole by SetBikePage.
struct Layout {
    float imageScale;
    engine::Vector3 imagePosition;
    engine::Vector3 particlePosition;
    engine::Vector3 particle1Scale;
    engine::Vector3 particle2Scale;
    engine::Vector3 textPosition;
    engine::Vector3 textScale;
};

constexpr Layout kStandard{0.77f,           {0, 233, 0},  {0, 233, 1},    {2, 2, 1},
                           {349, 349, 174}, {0, -191, 0}, {1.2f, 1.2f, 0}};
constexpr Layout kCross{1.1f,          {0, 283, 0},    {0, 283, 1},    {2.85f, 2.85f, 1},
                        {500, 500, 1}, {-66, -191, 0}, {1.5f, 1.5f, 0}};
// Replaces the standard scale of the first particle effect outside the main race; the cross layout
// keeps its own scale in both.
constexpr engine::Vector3 kEventRaceParticle1Scale{1, 1, 1};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

bool IsCross(ENUM_congratulatonState state) {
    return state == ENUM_congratulatonState::firstCrossReward ||
           state == ENUM_congratulatonState::secondCrossReward ||
           state == ENUM_congratulatonState::thirdCrossReward;
}

// Prints without decimals or an exponent, so the length of the text is the number of digits:
// 1500000 gives 7 characters. std::to_string on a double would add six decimals.
std::string WholeNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

void CongratulatonGuiManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CongratulatonGuiManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

// ---------------------------------------------------------------- building blocks

void CongratulatonGuiManager::SetIcon(bool isOtherShopIcon) {
    // The two images exclude each other, so each view has to choose one, or the picture of the
    // previous view would stay visible.
    if (otherShopIcon) otherShopIcon->gameObject().SetActive(isOtherShopIcon);
    if (bonusImage) bonusImage->gameObject().SetActive(!isOtherShopIcon);
}

void CongratulatonGuiManager::SetConfrimButton() {
    engine::SetShown(confirmButton, true);
    engine::SetShown(adsButton, false);
}

// The counterpart of SetConfrimButton: each of the two shows its own button and hides the other,
// so the last call wins.
void CongratulatonGuiManager::SetAdsButton() {
    engine::SetShown(confirmButton, false);
    engine::SetShown(adsButton, true);
}

// Restores or changes the whole layout, which is why plain views call it too. The cross layout
// needs both `bike` and one of the three cross states; `bike` with state none, as the rank view
// passes, still gets the standard layout.
void CongratulatonGuiManager::SetBikePage(bool bike, ENUM_congratulatonState bonusState) {
    const bool cross = bike && IsCross(bonusState);
    const Layout& layout = cross ? kCross : kStandard;
    if (!cross) {
        SetText(titleText, "Congratulations");
    } else {
        // The second and third cross rewards share a title.
        SetText(titleText, bonusState == ENUM_congratulatonState::firstCrossReward ? "Daskell Reward"
                                                                                   : "Brantel Reward");
    }
    // A cross page swaps the tap-to-close hint for the diamond reward.
    engine::SetShown(tapToClose, !cross);
    engine::SetShown(diamondReward, cross);
    if (bonusImage) {
        bonusImage->transform().SetLocalScale({layout.imageScale, layout.imageScale, layout.imageScale});
        bonusImage->transform().SetLocalPosition(layout.imagePosition);
    }
    for (const auto& particle : {bikeImageParticle1, bikeImageParticle2})
        if (particle) particle->transform().SetLocalPosition(layout.particlePosition);
    const bool mainRace = GameManager::IsMainRace();
    if (bikeImageParticle1)
        bikeImageParticle1->transform().SetLocalScale(cross || mainRace ? layout.particle1Scale
                                                                        : kEventRaceParticle1Scale);
    if (bikeImageParticle2) bikeImageParticle2->transform().SetLocalScale(layout.particle2Scale);
    if (bonusText) {
        bonusText->transform().SetLocalPosition(layout.textPosition);
        bonusText->transform().SetLocalScale(layout.textScale);
    }
}

// An index beyond the sprite list leaves the previous picture in place, while the text still
// changes.
void CongratulatonGuiManager::ShowPicture(size_t spriteIndex, const std::string& text) {
    SetIcon(false);
    if (bonusImage && spriteIndex < bonusSprite.size()) bonusImage->SetSprite(bonusSprite[spriteIndex]);
    SetText(bonusText, text);
}

// Ends with the confirm button, so a view that wants the ads button must switch to it after this
// call.
void CongratulatonGuiManager::StandardView(size_t spriteIndex, const std::string& text) {
    ShowPicture(spriteIndex, text);
    SetBikePage(false, ENUM_congratulatonState::none);
    SetConfrimButton();
}

// The state selects the title as well as the layout; the text is the same for all three cross
// rewards.
void CongratulatonGuiManager::CrossView(size_t spriteIndex, ENUM_congratulatonState state) {
    ShowPicture(spriteIndex, "X5");
    SetBikePage(true, state);
    SetConfrimButton();
}

// Compares by sprite name, so two entries with the same name both count as shown.
bool CongratulatonGuiManager::ShowsSprite(size_t index) const {
    return bonusImage && bonusImage->sprite && index < bonusSprite.size() &&
           bonusImage->sprite->name == bonusSprite[index];
}

// Prize is a 1-based rank step, not the rank itself: 4 gives "top 5" and 9 gives "top 1000".
// Anything outside 1 to 9, including 0, gives "top 5000".
std::string CongratulatonGuiManager::GloryText(int prize) {
    static const char* const kTops[] = {"1", "2", "3", "5", "10", "50", "100", "500", "1000"};
    const bool listed = prize >= 1 && prize <= 9;
    return std::string("You reached to top ") + (listed ? kTops[prize - 1] : "5000");
}

// The unit comes from the digit count of the whole amount, so 1500000 asks for the unit of 7
// digits. The digits in front of it are formatted separately.
std::string CongratulatonGuiManager::WarpAmountText(double coin) {
    const int digits = static_cast<int>(WholeNumber(coin).size());
    return "X" + CommonFunctions::GetShowableCoinQuantity(coin) +
           CommonFunctions::GetUnitByDigitCount(digits);
}

// Joins the warp length and the coins it brought, as in "x4h = " followed by the amount with its
// unit.
std::string CongratulatonGuiManager::LuckyWarpText(const std::string& length, double coin) {
    return length + " = " + CommonFunctions::GetShowableCoinWithUnit(coin);
}

// ---------------------------------------------------------------- views

void CongratulatonGuiManager::SetCongratulatonGui_x4h(double coin) {
    StandardView(0, LuckyWarpText("x4h", coin));
}

void CongratulatonGuiManager::SetCongratulatonGui_x4car() {
    StandardView(1, "x4");
}

void CongratulatonGuiManager::SetCongratulatonGui_x20diamond() {
    StandardView(2, "x20");
}

void CongratulatonGuiManager::SetCongratulatonGui_x3diamond() {
    StandardView(2, "x3");
}

void CongratulatonGuiManager::SetCongratulatonGui_x150s() {
    StandardView(3, "150 second speedx2");
}

void CongratulatonGuiManager::SetCongratulatonGui_x1day(double coin) {
    StandardView(4, LuckyWarpText("x1 day", coin));
}

void CongratulatonGuiManager::SetCongratulatonGui_x2day(double coin) {
    StandardView(2, LuckyWarpText("x2 day", coin));
}

void CongratulatonGuiManager::SetCongratulatonGui_x5earning() {
    StandardView(5, "150 second x5 earnings");
}

void CongratulatonGuiManager::SetCongratulatonGui_SpeedBoost(const std::string& months) {
    // The caller supplies the duration as ready text, which is appended unchanged.
    StandardView(12, "speed boost activated for " + months);
    LogManager::Error("congratulations Activated");
}

void CongratulatonGuiManager::SetCongratulatonGui_Boosts_4h(double coin) {
    StandardView(0, WarpAmountText(coin));
    LogManager::Log("coin added " + WholeNumber(coin));
    LogManager::Log(WholeNumber(coin) + "hello world override");
}

void CongratulatonGuiManager::SetCongratulatonGui_Boosts_24h(double coin) {
    StandardView(4, WarpAmountText(coin));
}

void CongratulatonGuiManager::SetCongratulatonGui_Boosts_48h(double coin) {
    StandardView(6, WarpAmountText(coin));
}

void CongratulatonGuiManager::SetCongratulaton_Quest_Coin(int prize) {
    // Shows the plain number without a coin unit, unlike the warp views.
    StandardView(7, std::to_string(prize));
}

void CongratulatonGuiManager::SetCongratulatonGui_CoinReward(const std::string& text) {
    // Uses the same picture as the coin quest, but takes text that the caller has already
    // formatted.
    StandardView(7, text);
}

void CongratulatonGuiManager::SetCongratulaton_Quest_Diamond(int prize) {
    StandardView(2, std::to_string(prize));
    // Must follow StandardView, which has just shown the confirm button. A prize of 3 gets the ads
    // button, a prize of 4 keeps confirm.
    if (prize < 4) SetAdsButton();
}

// Repeats the steps of StandardView because the picture comes from the glory repository instead of
// bonusSprite. The same prize number selects both the picture and the text.
void CongratulatonGuiManager::SetCongratulaton_Quest_Glory(int prize) {
    SetIcon(false);
    if (bonusImage) bonusImage->SetSprite(GloryCollectedRepositories::GetGloryImageByIndex(prize));
    SetText(bonusText, GloryText(prize));
    SetBikePage(false, ENUM_congratulatonState::none);
    SetConfrimButton();
}

void CongratulatonGuiManager::SetCongratulaton_OtherShop(const std::string& icon, const std::string& info) {
    // Shows the separate shop image and hides the bonus image, so the sprite has to go to
    // otherShopIcon.
    SetIcon(true);
    if (otherShopIcon) otherShopIcon->SetSprite(icon);
    SetText(bonusText, info);
    SetBikePage(false, ENUM_congratulatonState::none);
    SetConfrimButton();
}

void CongratulatonGuiManager::SetCongratulation_RankCongratulation() {
    ShowPicture(kRankSprite, "Huge Rank Increase");
    if (bonusText2) {
        // The old text is saved before it is overwritten. Put it back before calling this again,
        // or "Checkout" itself would be saved.
        tempText = bonusText2->text;
        bonusText2->text = "Checkout";
    }
    SetBikePage(true, ENUM_congratulatonState::none);
    SetConfrimButton();
}

void CongratulatonGuiManager::SetCongratulation_FirstCrossInstall() {
    CrossView(8, ENUM_congratulatonState::firstCrossReward);
}

void CongratulatonGuiManager::SetCongratulation_SecondCrossInstall() {
    CrossView(9, ENUM_congratulatonState::secondCrossReward);
}

void CongratulatonGuiManager::SetCongratulation_ThirdCrossInstall() {
    // Differs from the second cross reward in the picture alone, as both get the same title and
    // layout.
    CrossView(10, ENUM_congratulatonState::thirdCrossReward);
}

void CongratulatonGuiManager::SetCongratulatonGui_RewardBox(int type) {
    // The cast does not check the range, so callers must pass a value of the enum.
    const auto rewardType = static_cast<RewardBoxManager::EnumRewardBoxType>(type);
    const RewardBoxManager* box = RewardBoxManager::ins;
    SetIcon(false);
    if (bonusImage && box) bonusImage->SetSprite(box->GetRewardSprite(rewardType));
    // Without a reward box manager the text is cleared, while the bonus image keeps its last
    // sprite.
    SetText(bonusText, box ? box->GetRewardTextCongrats(rewardType) : "");
    SetBikePage(false, ENUM_congratulatonState::none);
    SetConfrimButton();
}
