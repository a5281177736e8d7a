/*
 * Holds the game's remote configuration and keeps a copy of it in the preferences for later
 * starts. LoadConfigFromServer makes sure a token exists and then has ServerApi request the
 * configuration; ConfigVariable takes the values into the fields and, when told to, SaveConfigGame
 * writes them out. LoadConfigGame goes the other way and fills the fields from that copy. Banner
 * values bypass the fields and live only in the preferences. The text "-1" marks a stored value as
 * absent throughout.
 */
#include "foundations/GameConfig.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "backend/ServerApi.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Debug.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/SavedAmount.h"
#include "foundations/UplayerPrefs.h"

namespace {
engine::StaticReset reset([] {
    // Both statics outlive the component, so they are reset together; otherwise a fresh run would
    // see the startup as already handled.
    GameConfig::Ins = nullptr;
    GameConfig::GameConfigStartupHandled = false;
});

constexpr const char* kNotCached = "-1";
constexpr const char* kForceRewardSeparator = "_sep_";
constexpr double kTokenWaitSeconds = 60;
constexpr double kTokenPollSeconds = 5;

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

void SetInt(ENUM_prefsKeys key, int value) {
    UplayerPrefs::SetInt(Key(key), value);
}

void SetBool(ENUM_prefsKeys key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// An unreadable cached number is logged and counts as never cached.
int CachedInt(ENUM_prefsKeys key, int absent) {
    return SavedAmount::ReadInt(Key(key)).value_or(absent);
}

bool CachedFlag(ENUM_prefsKeys key) {
    // Only a stored 1 counts as on. A missing or unreadable entry falls back to -1 and so reads as
    // off, the same as a stored 0.
    return CachedInt(key, -1) == 1;
}

nlohmann::json ToJsonArray(const std::vector<std::string>& texts) {
    return nlohmann::json(texts);
}

// Logs once when the text is not such a list.
std::optional<std::vector<std::string>> ReadTextArray(const std::string& text, const std::string& what) {
    const std::optional<nlohmann::json> array =
        engine::BoundedJson::Parse(text, what, engine::BoundedJson::kSavedValue);
    if (!array) return std::nullopt;
    const auto notTexts = [&what] {
        engine::Debug::LogWarning(what + " is not a JSON array of texts; keeping the list in force");
        return std::nullopt;
    };
    // The list is taken whole or not at all: ["a", 3] is refused because of its second item,
    // rather than shortened to one text.
    if (!array->is_array()) return notTexts();
    std::vector<std::string> texts;
    for (const nlohmann::json& item : *array) {
        if (!item.is_string()) return notTexts();
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

void LoadCachedList(ENUM_prefsKeys key, std::vector<std::string>& list) {
    const std::string text = UplayerPrefs::GetString(Key(key), kNotCached);
    // Nothing cached, or an unreadable text, leaves the caller's list as it was, so the values
    // already in force survive.
    if (text == kNotCached) return;
    if (std::optional<std::vector<std::string>> texts = ReadTextArray(text, "Saved value under " + Key(key)))
        list = std::move(*texts);
}

std::string Token() {
    return UplayerPrefs::GetString(Key(ENUM_prefsKeys::Token), kNotCached);
}
}  // namespace

void GameConfig::Awake() {
    // When the claim fails, this component returns before touching its own state.
    if (!engine::ClaimFirstInstance(Ins, this)) return;
    interstitialBanner = false;
}

void GameConfig::Start() {
    // Lists filled in before Start runs are lost here, so cached or server values have to be
    // applied afterwards.
    localNotificationText.clear();
    localNotificationColor.clear();
}

void GameConfig::OnDestroy() {
    engine::ReleaseInstance(Ins, this);
}

void GameConfig::ConfigVariable(int offlineEarningState, bool memberShipWindowState,
                                bool bigOfferWindowStatus, int bigSaleTime, int videoInShopTime,
                                int notificationTime, int bonusOffer, int offlineBtnType,
                                const std::string& offlineBtnMessage, bool configStatus,
                                bool localNotification, const std::vector<std::string>& localNotificationText,
                                const std::vector<std::string>& localNotificationColor,
                                const std::string& localNotificationImage, bool rewardBoxIsActive,
                                bool rewardBoxIsRnd, int rewardBoxInterval, int rewardBoxStartLevel,
                                int isGetCarbuttonByGem, int isBigSaleByGem, int bannerMain, int bannerSub,
                                int userHasBanner, int InterstitialAdState, int forceRewardValue) {
    // All fields are assigned before the save at the end, because SaveConfigGame reads the fields,
    // not the arguments. Several parameters share a field's name; without this-> those assignments
    // would only write the parameter to itself.
    offlineEarningCoinOrVideo = offlineEarningState;
    bigOffer = bigOfferWindowStatus;
    this->bigSaleTime = bigSaleTime;
    this->videoInShopTime = videoInShopTime;
    membershipBeforeOfflineEarning = memberShipWindowState;
    notificationFireTime = notificationTime;
    this->bonusOffer = bonusOffer;
    offlineEarningBtnType = offlineBtnType;
    offlineEarningBtnMessage = offlineBtnMessage;
    localCustomNotification = localNotification;
    this->localNotificationText = localNotificationText;
    this->localNotificationColor = localNotificationColor;
    this->localNotificationImage = localNotificationImage;
    this->rewardBoxIsActive = rewardBoxIsActive;
    this->rewardBoxIsRnd = rewardBoxIsRnd;
    this->rewardBoxInterval = rewardBoxInterval;
    this->rewardBoxStartLevel = rewardBoxStartLevel;
    // The gem switches accept exactly 1, while the interstitial state below accepts anything above
    // 0: a 2 leaves the former off but turns the latter on.
    this->isGetCarbuttonByGem = isGetCarbuttonByGem == 1;
    this->isBigSaleByGem = isBigSaleByGem == 1;
    // Banner values reach the preferences even when configStatus is false, since no field holds
    // them.
    StoreBannerValues(bannerMain, bannerSub, userHasBanner);
    forceReward = forceRewardValue;
    interstitialBanner = InterstitialAdState > 0;
    GameConfigStartupHandled = true;
    if (configStatus) SaveConfigGame();
}

// A player who has removed the banner (BannerUser 0) keeps it removed whatever the server says.
void GameConfig::StoreBannerValues(int bannerMain, int bannerSub, int userHasBanner) {
    SetInt(ENUM_prefsKeys::BannerMain, bannerMain);
    SetInt(ENUM_prefsKeys::BannerSub, bannerSub);
    // The -1 fallback lets a player with no stored value take the server's. Once 0 is stored,
    // whether by the player's removal or by the server, later answers can't change it through this
    // method.
    if (CachedInt(ENUM_prefsKeys::BannerUser, -1) != 0) SetInt(ENUM_prefsKeys::BannerUser, userHasBanner);
}

void GameConfig::SaveConfigGame() {
    // This entry doubles as the sign that an answer was saved: LoadConfigGame restores the larger
    // group of values only if it is above 0.
    SetInt(ENUM_prefsKeys::BigSaleTime, bigSaleTime);
    SetInt(ENUM_prefsKeys::VideoInShopTime, videoInShopTime);
    SetInt(ENUM_prefsKeys::NotificationFireTime, notificationFireTime);
    SetBool(ENUM_prefsKeys::MembershipPageStatus, membershipBeforeOfflineEarning);
    SetBool(ENUM_prefsKeys::BigOfferStatus, bigOffer);
    SetBool(ENUM_prefsKeys::LocalNotification, localCustomNotification);
    SetInt(ENUM_prefsKeys::BonusOffer, bonusOffer);
    SetInt(ENUM_prefsKeys::OfflineEarningBtnType, offlineEarningBtnType);
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::OfflineEarningBtnMessage), offlineEarningBtnMessage);
    SetBool(ENUM_prefsKeys::RewardBoxIsActive, rewardBoxIsActive);
    SetBool(ENUM_prefsKeys::RewardBoxIsRnd, rewardBoxIsRnd);
    SetInt(ENUM_prefsKeys::RewardBoxInterval, rewardBoxInterval);
    SetInt(ENUM_prefsKeys::RewardBoxStartLevel, rewardBoxStartLevel);
    SetBool(ENUM_prefsKeys::IsGetCarbuttonByGem, isGetCarbuttonByGem);
    SetBool(ENUM_prefsKeys::IsBigSaleByGem, isBigSaleByGem);
    SetBool(ENUM_prefsKeys::Interstitial, interstitialBanner);
    // Pending forced rewards queue up here until the session hands them out.
    if (forceReward > 0) {
        // Starting with nothing stored, a reward of 5 gives "-1_sep_5_sep_", and a following 7
        // gives "-1_sep_5_sep__sep_7_sep_". The leading "-1" is the fallback text, and doubled
        // separators stand between entries. Each save with a positive forceReward appends again,
        // so saving twice queues the reward twice.
        const std::string pending = UplayerPrefs::GetString(Key(ENUM_prefsKeys::ForceReward), kNotCached);
        UplayerPrefs::SetString(
            Key(ENUM_prefsKeys::ForceReward),
            pending + kForceRewardSeparator + std::to_string(forceReward) + kForceRewardSeparator);
    }
    // An empty list isn't written, so a list cached by an earlier answer stays and is loaded again
    // at a later start. The image address below is overwritten every time.
    if (!localNotificationText.empty())
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::LocalNotificationText),
                                ToJsonArray(localNotificationText).dump());
    if (!localNotificationColor.empty())
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::LocalNotificationColor),
                                ToJsonArray(localNotificationColor).dump());
    UplayerPrefs::SetString(Key(ENUM_prefsKeys::LocalNotificationImageUrl), localNotificationImage);
}

void GameConfig::LoadConfigGame() {
    LoadRewardBoxAndGemSwitches();
    // Only a fresh server answer turns interstitials on.
    interstitialBanner = false;
    // A stored sale time of 0 or less counts as no cached answer, and the fields of that group
    // then keep their present values. The reward box and gem switches above don't depend on this
    // test.
    if (CachedInt(ENUM_prefsKeys::BigSaleTime, -1) > 0) LoadCachedServerValues();
}

// Applied even when nothing was ever cached: the reward box then stays off until the server
// answers.
void GameConfig::LoadRewardBoxAndGemSwitches() {
    rewardBoxIsActive = CachedFlag(ENUM_prefsKeys::RewardBoxIsActive);
    rewardBoxIsRnd = CachedFlag(ENUM_prefsKeys::RewardBoxIsRnd);
    // Without a cached number both the interval and the start level become kRewardBoxNever, in
    // step with the flag above reading as off.
    rewardBoxInterval = CachedInt(ENUM_prefsKeys::RewardBoxInterval, kRewardBoxNever);
    rewardBoxStartLevel = CachedInt(ENUM_prefsKeys::RewardBoxStartLevel, kRewardBoxNever);
    isGetCarbuttonByGem = CachedFlag(ENUM_prefsKeys::IsGetCarbuttonByGem);
    isBigSaleByGem = CachedFlag(ENUM_prefsKeys::IsBigSaleByGem);
}

void GameConfig::LoadCachedServerValues() {
    // Within this group a missing number becomes -1, replacing what the field held, and a missing
    // button message becomes the text "-1". The lists and the image differ: they keep their
    // present value when nothing is cached.
    bigSaleTime = CachedInt(ENUM_prefsKeys::BigSaleTime, -1);
    videoInShopTime = CachedInt(ENUM_prefsKeys::VideoInShopTime, -1);
    notificationFireTime = CachedInt(ENUM_prefsKeys::NotificationFireTime, -1);
    bonusOffer = CachedInt(ENUM_prefsKeys::BonusOffer, -1);
    offlineEarningBtnType = CachedInt(ENUM_prefsKeys::OfflineEarningBtnType, -1);
    offlineEarningBtnMessage =
        UplayerPrefs::GetString(Key(ENUM_prefsKeys::OfflineEarningBtnMessage), kNotCached);
    LoadCachedList(ENUM_prefsKeys::LocalNotificationText, localNotificationText);
    LoadCachedList(ENUM_prefsKeys::LocalNotificationColor, localNotificationColor);
    const std::string image =
        UplayerPrefs::GetString(Key(ENUM_prefsKeys::LocalNotificationImageUrl), kNotCached);
    if (image != kNotCached) localNotificationImage = image;
    // The cache only ever switches these on.
    if (CachedFlag(ENUM_prefsKeys::MembershipPageStatus)) membershipBeforeOfflineEarning = true;
    if (CachedFlag(ENUM_prefsKeys::BigOfferStatus)) bigOffer = true;
    if (CachedFlag(ENUM_prefsKeys::LocalNotification)) localCustomNotification = true;
}

void GameConfig::StartConfigGame() {
    if (!ServerApi::ins) {
        engine::Debug::LogWarning("GameConfig: no ServerApi to ask for the configuration");
        return;
    }
    // The request runs as a coroutine of the ServerApi component, not of this one. Its result
    // isn't awaited, so callers return before any configuration has arrived.
    ServerApi::ins->StartCoroutine(ServerApi::ins->ConfigGame());
}

engine::Routine GameConfig::LoadConfigFromServer() {
    // With a token at hand the request goes out at once, and the startup flag is left for
    // ConfigVariable to set.
    if (Token() != kNotCached) {
        StartConfigGame();
        co_return;
    }
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->Authenticate("-1", false));
    // Set before the wait, so the startup counts as handled even though a token may take up to a
    // minute or never come.
    GameConfigStartupHandled = true;
    const double start = engine::Time::time;
    // Authentication isn't awaited; its success shows only as a token appearing in the
    // preferences. Checks fall at about 5, 10 and so on up to 60 seconds, roughly twelve in all,
    // since a wait begun at 55 still ends with a check. After that the routine ends quietly and
    // the values in force remain.
    while (engine::Time::time - start < kTokenWaitSeconds) {
        co_await engine::WaitForSeconds(kTokenPollSeconds);
        if (Token() != kNotCached) {
            StartConfigGame();
            co_return;
        }
    }
}

nlohmann::json GameConfig::DumpState() const {
    // The banner values don't appear here because they are kept in the preferences alone.
    // GameConfigStartupHandled is static, so it describes the whole run rather than this
    // component.
    return {{"newEventScene", newEventScene},
            {"offlineEarningCoinOrVideo", offlineEarningCoinOrVideo},
            {"membershipBeforeOfflineEarning", membershipBeforeOfflineEarning},
            {"bigOffer", bigOffer},
            {"bigSaleTime", bigSaleTime},
            {"videoInShopTime", videoInShopTime},
            {"notificationFireTime", notificationFireTime},
            {"bonusOffer", bonusOffer},
            {"offlineEarningBtnType", offlineEarningBtnType},
            {"offlineEarningBtnMessage", offlineEarningBtnMessage},
            {"localCustomNotification", localCustomNotification},
            {"localNotificationText", localNotificationText},
            {"localNotificationColor", localNotificationColor},
            {"localNotificationImage", localNotificationImage},
            {"isActiveDiamondButtonLuckySpine", isActiveDiamondButtonLuckySpine},
            {"rewardBoxIsActive", rewardBoxIsActive},
            {"rewardBoxIsRnd", rewardBoxIsRnd},
            {"rewardBoxInterval", rewardBoxInterval},
            {"rewardBoxStartLevel", rewardBoxStartLevel},
            {"isGetCarbuttonByGem", isGetCarbuttonByGem},
            {"isBigSaleByGem", isBigSaleByGem},
            {"interstitialBanner", interstitialBanner},
            {"forceReward", forceReward},
            {"GameConfigStartupHandled", GameConfigStartupHandled}};
}
