#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/EventModel.h"
#include "backend/Response_STRUCT.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/StateDump.h"
#include "foundations/RequestData.h"
#include "foundations/WebRequest.h"
#include "store/DiamondShopUtilities.h"

class LimitedTimeOfferUtilities;
class OneTimeOfferUtilities;
class CarExhibitionUtilities;
class MemberShipUtilities;
class DailyRewardsUtilities;

// The game's client of its own HTTP JSON API. Every call is a timed routine that probes the
// connection, queues one request through the request client and answers its caller from the
// reply callback on the main thread; nothing is retried and nothing is thrown to the caller.
// The first instance is kept across scene loads; later copies remove themselves.
class ServerApi : public engine::Component, public engine::StateSource {
  public:
    using RankAnswer = std::vector<std::pair<std::string, std::string>>;

    static constexpr int kShortTimeout = 5;
    static constexpr int kOfferTimeout = 10;
    static constexpr int kDailyRewardsTimeout = 14;
    static constexpr int kRankTimeout = 25;
    static constexpr const char* kNoToken = "-1";
    static constexpr const char* kNoName = "-1";
    static constexpr const char* kCheckConnection = "Check your connection!";
    static constexpr const char* kNetworkErrorBody = "NetworkError";

    static inline ServerApi* ins = nullptr;

    bool updateGameInfoCheck = false;
    // Sent as "notification_token"; unset until the first Authenticate of the run.
    std::optional<std::string> notificationToken;
    bool eventIsActive = false;
    // Set while restored or switched account data is being written.
    bool isRestoring = false;
    bool isrecoveryclicked = false;
    // The cloud copy read for the choice page.
    nlohmann::json MainData = nlohmann::json::object();
    // The id of the cloud document last addressed.
    std::string path;
    // How the start's automatic restore ended: "" before one, "restored", "keptDevice",
    // "noCloudCopy", "notRead" (the copy could not be read) or "failed".
    std::string startRestore;
    // The address typed into the recovery window, handed over with `isrecoveryclicked`.
    std::string recoveryEmailAddress;
    bool saveDone = false;
    // The diamond packs the diamond shop page sells; set by the scene builder.
    DiamondShopResult GemShop;
    bool isFromFireStore = false;
    std::vector<int> PrizeList;
    bool oneTimeEventVersionMsg = false;

    // The device's reachability; no request is sent.
    static bool CheckInternetConnection();
    static std::string DeviceUniqueIdentifier();
    static std::string DeviceUniqueIdentifierNakama();
    // Whether a token is stored: absent and "-1" both mean none.
    static bool HasToken();
    // A token a reply may set: 1 to kMaxTokenBytes visible characters, and not the no-token mark.
    static constexpr size_t kMaxTokenBytes = 4096;
    static bool AcceptableToken(std::string_view token);
    // A reply's error text as the message strip shows it: one short plain line (no control or
    // direction characters, at most kMaxShownErrorBytes), otherwise `fallback`.
    static constexpr size_t kMaxShownErrorBytes = 120;
    static std::string ShownServerText(const std::string& text, const std::string& fallback);
    // An id from outside, percent-encoded so that it stays one segment of a URL path.
    static std::string PathSegment(const std::string& text);

    // ---- token ----
    engine::Routine Authenticate(std::string userName, bool connectionCheckedBefore);
    engine::Routine SaveUsernameToDatabaseForFirstTimePlay();
    engine::Routine SaveUsernameToDatabaseAfterOflinePlay(std::string userName);
    // Virtual so a test can stand in.
    virtual engine::Routine RefreshToken();

    // ---- configuration ----
    virtual engine::Routine ConfigGame();

    // ---- player identity ----
    static engine::Routine LoadUserName(std::function<void(bool)> callBack);
    engine::Routine ChangeUsername(std::string username);
    engine::Routine SetAvatar(int avatarId);
    engine::Routine SetFlag(int flagId);
    engine::Routine SignOutAccount(std::function<void(bool)> callback);
    engine::Routine SignOutForTimeOut();
    engine::Routine WaittingFoeLeaderUpdate();

    // ---- catalogues, rank, event and rewards ----
    engine::Routine DiamondShop();
    engine::Routine BigOfferList(std::function<void(std::optional<std::string>)> _callBack);
    engine::Routine GetLimitedTimeOffer(
        std::function<void(std::shared_ptr<LimitedTimeOfferUtilities>)> result);
    engine::Routine GetOneTimeOffer(std::function<void(std::shared_ptr<OneTimeOfferUtilities>)> result);
    engine::Routine GetCarExhibition(std::function<void(std::shared_ptr<CarExhibitionUtilities>)> result);
    engine::Routine GetMembershipData(std::function<void(std::shared_ptr<MemberShipUtilities>)> result);
    engine::Routine GetDailyRewardsList(std::function<void(std::shared_ptr<DailyRewardsUtilities>)> result);
    engine::Routine GetMyRankFromDatabase(std::function<void(const RankAnswer&)> rankCallback);
    engine::Routine UpdateEventData();

    // ---- event description ----
    static constexpr const char* kEventDetailsKey = "event_details";
    static constexpr const char* kNewVersionMessage = "Download new version";
    static constexpr double kEventDescriptionWaitSeconds = 3;
    // The app's version text without its dots, as a whole number ("1.4.2" is 142).
    static std::optional<int32_t> AppVersionNumber(std::string versionText);
    // Reads the event description in force and answers at most once: state "1" when this app
    // version may take part, "0" when offline or too old; no answer for a description that
    // cannot be used.
    engine::Routine CheckEventState(std::function<void(EventModel)> callBack);
    // Virtual so a test can answer.
    virtual engine::Routine NotificationRewards(std::string rewardId, std::function<void(int)> callBack);
    virtual engine::Routine ForceRewardReport(std::string rewardValue, std::string rewardType,
                                              std::function<void(bool, std::string)> callBack);
    engine::Routine IosPurchaseLogToServer(std::string purchaseToken, int isMemebership,
                                           std::function<void(bool, std::string)> callBack);

    // ---- cloud document ----
    static constexpr const char* kUsersCollection = "users";
    static constexpr int kImportantWaitMs = 20000;
    static constexpr int kMinPlayerIdLength = 5;
    // Virtual so a test can record it.
    virtual void UpdateThis(const std::map<std::string, std::string>& postData);
    engine::Routine UpdateGameInfoMiddle();
    void UpdateGameInfoImportant(std::function<void(bool)> _callback, bool isProccesing);
    void UpdateGameInfoImportant();
    static void AddIdleMiniGameKeys(nlohmann::json& postData, int totalStories, int totalQuestions);
    // The preferences from the first key up to the token, as the cloud document holds them.
    static nlohmann::json Snapshot();
    // The signed-in platform player's id; empty when there is none.
    static std::string PlayerId();
    virtual engine::Routine UpadteUserDeviceInfoAsync();
    virtual engine::Routine GetPlayerInfoAndroid();
    // The device's lifetime purchase or remaining booster time that a cloud value would lower.
    static bool KeepsDeviceValue(const std::string& name, int cloudValue);
    // The player's cloud copy has been set beside the device's in this run (the restore rule
    // applied, a copy chosen, or none found). Until then the writers send nothing for that
    // player: the device's data would replace a copy nobody has looked at.
    void CopiesCompared(const std::string& playerId);
    bool CopiesComparedFor(const std::string& playerId) const;
    // The database's own sign-in succeeded in this run without a choice for the player to make
    // (the start's chain, the linked device's sign-in in the main scene). From then on, while the
    // copies have not been compared, they are compared once the cloud answers: a start offline,
    // or whose probe or read failed, then uploads as usual.
    static constexpr double kCompareRetrySeconds = 30;
    // A copy that could not be read is asked for again after twice the wait before, up to an hour.
    static constexpr double kLongestCompareRetrySeconds = 3600;
    void CloudSignedIn();
    engine::Routine CompareInRun();
    // What the player is told of a restore, once the main scene shows ("restored", "notRead").
    void NoticeRestore(const std::string& outcome);
    static const char* const kRestoredNotice;
    static const char* const kNotReadNotice;

    // ---- account restore and switch ----
    static constexpr int kSwitchTimeout = 60;
    engine::Routine PlayServiceSignIn(std::string tokenId, std::string email,
                                      std::function<void(bool)> result);
    void IsEmailExist(const std::string& email, std::function<void(int)> callback_email);
    engine::Routine SwitchToUserAccount(std::string tokenId);
    void SwitchToDeviceAccountNew();
    // An address that can stand for an old cloud document's id.
    static bool PlausibleEmail(const std::string& text);

    // ---- restore-data page ----
    engine::Routine CheckExistData(std::function<void(bool)> _callback);
    engine::Routine GetGameInfo();

    std::string StateName() const override { return "ServerApi"; }
    nlohmann::json DumpState() const override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // What the dump says of one operation's traffic.
    struct Traffic {
        int sent = 0;
        int answered = 0;
        // The key of the last reply map (1, -1 or -2), 0 before one.
        int lastReplyKey = 0;
    };

    // Step 1 of every call: the request client's probe; no request client counts as offline.
    static engine::Routine Probe(bool checkAndGetToken, bool& online);
    static RequestHeaders BearerHeader();
    static std::string Url(const std::string& path);
    void Post(const std::string& operation, const std::string& path, const WebRequest::FormValues& fields,
              const RequestHeaders& headers, int timeout, ReplyCallback handle);
    void Get(const std::string& operation, const std::string& path, const RequestHeaders& headers,
             int timeout, ReplyCallback handle);
    ReplyCallback Tracked(const std::string& operation, ReplyCallback handle);
    static void ApplyConfiguration(const nlohmann::json& result);

    std::map<std::string, Traffic> traffic_;
    int eventChecks_ = 0;
    std::optional<EventModel> lastEventAnswer_;

    // The cloud writes of the run.
    struct CloudTraffic {
        int sent = 0;
        int succeeded = 0;
        int failed = 0;
        std::string lastWriter;
        std::string lastSyncedAt;
        // Writes sent, by writer.
        std::map<std::string, int> writers;
    };
    void CloudWrite(const std::string& writer, const nlohmann::json& fields, std::function<void(bool)> done);
    engine::Routine WaitImportant(std::shared_ptr<struct ImportantWrite> write);
    void SendImportant(std::function<void(bool)> callback, bool answers);
    CloudTraffic cloud_;
    std::string comparedPlayerId_;
    bool cloudSignedIn_ = false;
    bool compareRunning_ = false;
    double nextCompareAt_ = 0;
    double compareRetrySeconds_ = kCompareRetrySeconds;
    int comparesInRun_ = 0;
    std::string pendingNotice_;
    std::vector<std::string> notices_;
    void ShowPendingNotice();
    void StartCompareWhenDue();
    void ReadForChoice();
    void MigrateEmailDocument(const std::string& email, const nlohmann::json& fields);
    void RestoreUIGoogle(const std::string& email, std::function<void(int)> _callback);
    void SwitchToUserAccountData();
    void EndInvalidRecovery();
    // How the last account sign-in ended, for the dump.
    std::string accountStep_;
    std::map<std::string, int> cloudGateStops_;

  public:
    // How each writer's last calls ended at the gates ("UpdateGameInfoMiddle.close" and so on).
    const std::map<std::string, int>& CloudGateStops() const { return cloudGateStops_; }
    int CloudWritesSent() const { return cloud_.sent; }
    void Update() override;
};
