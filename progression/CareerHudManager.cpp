/*
 * Drives the career page: a profile block, three tabs for stats, glory and settings, and the sound
 * and music switches. Opening a tab closes the three pages, shows one, paints the tabs and, for
 * stats, rereads the figures through UpdateStatsInfo. Manager instances and scene references are
 * tested before use, so a missing one leaves its label or image as it was. Other code reaches the
 * page through the static ins, which Awake claims and OnDestroy releases. DumpState reports what
 * the page shows at that moment.
 */
#include "progression/CareerHudManager.h"

#include <cstdlib>

#include "backend/GooglePlayServiceManager.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/DebugLogWindow.h"
#include "playfield/RacePathManager.h"
#include "progression/CountryRepository.h"
#include "progression/ProfileChoice.h"
#include "progression/RankManager.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "session/HelicopterSound.h"
#include "session/LevelManager.h"
#include "session/SpeedBoosterManager.h"
#include "store/CarDiscountRepository.h"
#include "store/RaceEarningIncreaseRepository.h"
#include "ui/ClickSoundFxController.h"
#include "ui/SoundManager.h"

namespace {
engine::StaticReset reset([] { CareerHudManager::ins = nullptr; });

void Write(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// An index outside the list gives an empty name, so a shop item with a higher index than the list
// has sprites does not read past the end.
std::string SpriteAt(const std::vector<std::string>& sprites, int index) {
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return "";
    return sprites[static_cast<size_t>(index)];
}
}  // namespace

void CareerHudManager::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void CareerHudManager::Start() {
    SetProfileImage();
    SetProfileFlag();
    SetCountryName();
}

void CareerHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void CareerHudManager::ChangeUsername(const std::string& name) {
    shownName = name;
    Write(userName.get(), name);
    // The id line carries the name too; a rename made over the open page would leave it stale.
    Write(userId.get(), "UserID: " + name);
}

void CareerHudManager::SetProfileImage() {
    // An empty stored image keeps the sprite the page already has.
    if (profile && UserManager::ins && !UserManager::ins->profileImage.empty())
        profile->SetSprite(UserManager::ins->profileImage);
}

void CareerHudManager::SetProfileFlag() {
    if (!flag || !UserManager::ins || !CountryRepository::ins) return;
    const STRUCT_Counrty country = CountryRepository::GetCountryByIndex(UserManager::ins->flagId);
    flag->SetSprite(CountryRepository::ins->GetCountrySprite(country.countryName));
}

void CareerHudManager::SetCountryName() {
    if (!UserManager::ins) return;
    Write(countryName.get(),
          CountryRepository::DisplayName(CountryRepository::GetCountryByIndex(UserManager::ins->flagId)));
}

void CareerHudManager::ChangeProfilePicture(const std::string& picture, int id) {
    if (profile) profile->SetSprite(picture);
    ProfileChoice::ChangeProfilePicture(picture, id);
}

void CareerHudManager::ChangeProfileFlag(const std::string& picture, int id) {
    if (flag) flag->SetSprite(picture);
    ProfileChoice::ChangeProfileFlag(picture, id);
    Write(countryName.get(), CountryRepository::DisplayName(CountryRepository::GetCountryByIndex(id + 1)));
}

// Shows a rank only if the whole text is a number above 0: 57 stays 57, while 0, -1, 12abc and an
// empty text become two dashes.
std::string CareerHudManager::RankShown(const std::string& stored) {
    char* end = nullptr;
    const long place = std::strtol(stored.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so reaching the terminator means nothing
    // followed the number. An empty text also ends there and needs its own test.
    const bool number = !stored.empty() && end && *end == '\0';
    return number && place > 0 ? stored : "--";
}

void CareerHudManager::UpdateStatsInfo() {
    // A stored name of -1 is shown as an empty one, in the label and in the id line.
    const std::string name = UserManager::userName == "-1" ? "" : UserManager::userName;
    shownName = name;
    Write(userName.get(), name);
    // The parent is switched, not the label, so whatever else sits under it goes with the name
    // outside the main race.
    if (userName && userName->gameObject().parent())
        userName->gameObject().parent()->SetActive(GameManager::IsMainRace());
    Write(userId.get(), "UserID: " + name);
    if (LevelManager::ins) Write(level.get(), std::to_string(LevelManager::ins->currentLevel.index));
    if (RacePathManager::ins)
        Write(earningPerSec.get(),
              CommonFunctions::GetShowableCoinWithUnit(RacePathManager::ins->incomePerSec));
    Write(totalEarning.get(), CommonFunctions::GetShowableCoinWithUnit(CoinManager::GetTotalQuantity()));
    Write(rank.get(), RankShown(RankManager::StoredRank()));
    SetProfileImage();
    SetProfileFlag();
    SetCountryName();
    ShowUpgrades();
    // Outside the main race the sign-in buttons stay as they are. This must remain the last block
    // of the refresh, because a label written after it would be skipped there.
    if (!GameManager::IsMainRace()) return;
    ShowSignIn();
}

void CareerHudManager::ShowUpgrades() {
    const STRUCT_shopItemProps discount =
        CarDiscountRepository::ins ? CarDiscountRepository::ins->GetCurrenItem() : STRUCT_shopItemProps{};
    // An item with an empty hexColor counts as no discount, and the banner and its text are then
    // hidden.
    const bool discounted = !discount.hexColor.empty();
    engine::SetShown(discountBack.get(), discounted);
    engine::SetShown(discountInfoText.get(), discounted);
    // Hidden labels keep their old text, which is why DumpState tests whether they are active
    // before it reports them.
    if (discounted) {
        if (discountBack) discountBack->SetSprite(SpriteAt(discountSprite, discount.index));
        Write(lastDiscountText.get(), std::to_string(discount.percentage) + "%  off");
        Write(discountInfoText.get(),
              "All " + Type + "\r\n" + std::to_string(discount.percentage) + "%  off");
    }
    const STRUCT_shopItemProps earning = RaceEarningIncreaseRepository::ins
                                             ? RaceEarningIncreaseRepository::ins->GetCurrenItem()
                                             : STRUCT_shopItemProps{};
    const bool earns = !earning.hexColor.empty();
    engine::SetShown(earningsBack.get(), earns);
    engine::SetShown(earningInfoText.get(), earns);
    if (earns) {
        if (earningsBack) earningsBack->SetSprite(SpriteAt(earningSprite, earning.index));
        Write(earningInfoText.get(),
              "Flight path earning\r\nincrease " + std::to_string(earning.percentage) + "%");
    }
}

// Google sign-in is the button shown and Game Center is hidden. The button carries the player's
// name while connected and the signed-out text otherwise.
void CareerHudManager::ShowSignIn() {
    engine::SetShown(GooglePlaySignIn.get(), true);
    engine::SetShown(GameCenterSignIn.get(), false);
    GooglePlayServiceManager* play = GooglePlayServiceManager::ins;
    if (play && play->GetConnectionState())
        Write(googleButtonText.get(), play->PlayerName());
    else
        Write(googleButtonText.get(), kSignedOutGoogle);
}

// Can be called while no page exists: the text is then dropped, and ShowSignIn writes a fresh one
// at the next stats refresh in the main race.
void CareerHudManager::WriteGoogleButtonText(const std::string& text) {
    if (ins) Write(ins->googleButtonText.get(), text);
}

void CareerHudManager::WriteGameCenterButtonText(const std::string& text) {
    if (ins) Write(ins->gameCenterButtonText.get(), text);
}

void CareerHudManager::CloseAll() {
    engine::SetShown(stats.get(), false);
    engine::SetShown(glory.get(), false);
    engine::SetShown(setting.get(), false);
}

// Resets the tabs and titles first and whitens the chosen pair afterwards; in the other order the
// chosen tab would lose its highlight. Either argument may be null. The click sound belongs to
// this step, so each Open method asks for it once.
void CareerHudManager::PaintTabs(engine::Image* background, engine::Image* title) {
    for (engine::Image* tab :
         {StatsNavBackground.get(), GloryNavBackground.get(), SettingNavBackgorund.get()})
        if (tab) tab->color = kTabBack;
    for (engine::Image* back : {statsBackTitle.get(), gloryBackTitle.get(), settingBackTitle.get()})
        if (back) back->color = kTitleBack;
    if (background) background->color = engine::Color::White();
    if (title) title->color = engine::Color::White();
    for (engine::Text* label : {stateTitle.get(), gloryTitle.get(), settingTitle.get()})
        if (label) label->color = engine::Color::White();
    if (ClickSoundFxController::ins) ClickSoundFxController::ins->playSoundFx();
}

// The page is closed and shown again even if it was already open, which makes a second tap a
// refresh of the figures.
void CareerHudManager::OpenStats() {
    CloseAll();
    engine::SetShown(stats.get(), true);
    PaintTabs(StatsNavBackground.get(), statsBackTitle.get());
    UpdateStatsInfo();
}

void CareerHudManager::OpenGlory() {
    CloseAll();
    engine::SetShown(glory.get(), true);
    PaintTabs(GloryNavBackground.get(), gloryBackTitle.get());
    if (DebugLogWindow::instance) DebugLogWindow::instance->ToggleApplovinDebuger();
}

void CareerHudManager::OpenSetting() {
    CloseAll();
    engine::SetShown(setting.get(), true);
    PaintTabs(SettingNavBackgorund.get(), settingBackTitle.get());
    if (DebugLogWindow::instance) DebugLogWindow::instance->Toggle();
    // Only the off state is set here; a slider that is on gets no call and keeps its present pose.
    if (!SoundManager::GetSoundState() && soundSlider) soundSlider->Play("Off");
    if (!SoundManager::GetMusicState() && musicSlider) musicSlider->Play("Off");
}

void CareerHudManager::ChangeSoundState() {
    // Read before the switch: the old state picks the animation and its opposite becomes the new
    // state.
    const bool on = SoundManager::GetSoundState();
    if (soundSlider) soundSlider->Play(on ? "OnToOff" : "OffToOn");
    if (SoundManager::ins) SoundManager::ins->SetSoundState(!on, true);
    // The UFO's engine sound is the one sound loop that follows the switch.
    if (HelicopterSound::ins) HelicopterSound::ins->OnChangeSoundState();
}

void CareerHudManager::ChangeMusicState() {
    const bool on = SoundManager::GetMusicState();
    if (musicSlider) musicSlider->Play(on ? "OnToOff" : "OffToOn");
    SoundManager* sound = SoundManager::ins;
    if (!sound) return;
    sound->SetMusicState(!on, true);
    // The flag holds the old state, so true means music has just been turned off: it is muted and
    // no track is started.
    if (on) {
        sound->MuteMusic();
        return;
    }
    // Turning music on picks the track by the booster: index 1 while time remains, otherwise 0.
    const bool boosted = SpeedBoosterManager::ins && SpeedBoosterManager::ins->remainingTime > 0;
    sound->PlayMusicByIndex(boosted ? 1 : 0);
}

nlohmann::json CareerHudManager::DumpState() const {
    auto text = [](const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); };
    auto shown = [](const engine::GameObject* object) { return object && object->activeSelf(); };
    std::string tab = "none";
    // Later tests win, so with more than one page active the setting page would be named; after
    // CloseAll an Open method shows just one.
    if (shown(stats.get())) tab = "stats";
    if (shown(glory.get())) tab = "glory";
    if (shown(setting.get())) tab = "setting";
    auto sprite = [](const engine::Ref<engine::Image>& image) {
        return image && image->sprite ? image->sprite->name : std::string();
    };
    return {{"userName", text(userName)},
            {"profile", sprite(profile)},
            {"flag", sprite(flag)},
            {"countryName", text(countryName)},
            {"userId", text(userId)},
            {"level", text(level)},
            {"earningPerSec", text(earningPerSec)},
            {"totalEarning", text(totalEarning)},
            {"rank", text(rank)},
            {"discountInfoText", discountInfoText && discountInfoText->gameObject().activeSelf()
                                     ? discountInfoText->text
                                     : std::string()},
            {"earningInfoText", earningInfoText && earningInfoText->gameObject().activeSelf()
                                    ? earningInfoText->text
                                    : std::string()},
            {"googleButtonText", text(googleButtonText)},
            {"googleSignInShown", shown(GooglePlaySignIn.get())},
            {"gameCenterButtonText", text(gameCenterButtonText)},
            {"gameCenterSignInShown", shown(GameCenterSignIn.get())},
            {"nameBlockShown",
             userName && userName->gameObject().parent() && userName->gameObject().parent()->activeSelf()},
            {"tab", tab},
            {"soundOn", SoundManager::GetSoundState()},
            {"musicOn", SoundManager::GetMusicState()}};
}
