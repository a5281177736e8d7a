// The window hub's leaderboard screens and the periodic rank check.
#include <charconv>
#include <cmath>

#include "backend/NakamaController.h"
#include "backend/ServerApi.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/UplayerPrefs.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/MiniGameManager.h"
#include "progression/CareerHudManager.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/RankManager.h"
#include "services/AppLovinAds.h"
#include "session/DiamondManager.h"
#include "session/GameManager.h"
#include "session/LevelManager.h"
#include "ui/CongratulatonManeger.h"
#include "ui/GameHudController.h"
#include "ui/HudEvenetHandler.h"
#include "ui/VideoVariablesContainer.h"

namespace {

using NakamaOnline::LeaderboardPeriod;
using NakamaOnline::NakamaController;
using NakamaOnline::RecordList;
using NakamaOnline::WriteResult;

// Preference keys shared by the routines below. The first rank and the scroll place are saved when
// the player's own list loads and read when that list is redrawn from memory.
constexpr const char* kOwnerIdKey = "ownerid";
constexpr const char* kFirstRankKey = "firstrank";
constexpr const char* kScrollPlaceKey = "scrollplace";
constexpr engine::Color kSelectedText{156 / 255.f, 77 / 255.f, 8 / 255.f, 1};

std::string Key(ENUM_prefsKeys key) {
    return ToString(key);
}

bool Thunder() {
    return GameManager::enumRaceType == ENUM_raceType::thunder;
}

bool Shows(const engine::GameObject* object) {
    // An object that is switched on under a hidden parent does not count as shown.
    return object && object->activeInHierarchy();
}

float Now() {
    return static_cast<float>(engine::Time::time);
}

int WholeNumber(const std::string& text, int fallback) {
    int value = 0;
    // Only the leading digits are read and the end is not checked, so "12abc" gives 12. Empty
    // text, a leading space or a number too large for an int gives the fallback.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : fallback;
}

LeaderBoardHudManager* Board() {
    return LeaderBoardHudManager::ins;
}

bool GameIsStarting() {
    // While this flag is set the lists are loaded in the background: the routines below skip the
    // page, the badges and the loading screen.
    return GameManager::ins && GameManager::ins->isLeaderBourdStart;
}

engine::Text* SecondChildText(engine::Button* button) {
    // The label is expected as the button's second child. A button built otherwise gives null, and
    // its text colour is left alone.
    if (!button || button->gameObject().childCount() < 2) return nullptr;
    return button->gameObject().GetChild(1)->GetComponent<engine::Text>();
}

void StopScrolling(engine::GameObject* object) {
    if (!object) return;
    if (auto* scroll = object->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
}

}  // namespace

// The countdown lives with the shared video timers, which outlive scene loads; without them the
// hub keeps its own.
float& HudEvenetHandler::RankCountdown() {
    // This returns a reference so that callers can set and lower the countdown in place. Call it
    // anew each time and do not hold the result across a wait, since the container may come or go
    // in between.
    return VideoVariablesContainer::ins ? VideoVariablesContainer::ins->timeInSeconds : rankCountdown_;
}

float HudEvenetHandler::RankCountdownDefault() const {
    return VideoVariablesContainer::ins ? VideoVariablesContainer::ins->timeInSecondsDefault
                                        : kRankCheckSeconds;
}

NakamaController* HudEvenetHandler::Server() const {
    // The reference set on the hub wins over the global instance. Routines call this again after a
    // wait because the controller may have changed meanwhile.
    if (NakamaController* server = nakamaServer.get()) return server;
    return NakamaController::ins;
}

// ------------------------------------------------------------------ shared steps

void HudEvenetHandler::UpdateRankTexts() {
    // Both labels are drawn from the stored rank, so the new rank must be saved before this is
    // called. Text that is not a number counts as 0 for the leaderboard label.
    const std::string stored = RankManager::StoredRank();
    LeaderBoardHudManager* board = Board();
    if (board && board->HudRank)
        board->HudRank->text = LeaderBoardHudManager::RankText(WholeNumber(stored, 0));
    if (CareerHudManager::ins && CareerHudManager::ins->rank)
        CareerHudManager::ins->rank->text = CareerHudManager::RankShown(stored);
}

// Writes the player's record to the selected board and keeps the rank it got. A refused write
// (the record is held back by the rules) is no failure: the lists still load.
engine::Routine HudEvenetHandler::OwnRecordStep(std::string rankKey, bool* failed, bool* refused, int* rank) {
    *failed = false;
    *refused = false;
    // There are three outcomes: failed when there is no server or no record, refused when the
    // write was turned down, and neither when the rank was stored. The rank output is written only
    // in the last case, so callers must give it a starting value.
    NakamaController* server = Server();
    if (!server) {
        *failed = true;
        co_return;
    }
    LeaderboardPeriod period = LeaderboardPeriod::AllTime;
    // The period follows the board id on the controller, so the caller has to select the board
    // before this step. An id that matches none of the three means all time.
    if (server->nakamaId == NakamaController::kDailyBoard) period = LeaderboardPeriod::Daily;
    if (server->nakamaId == NakamaController::kWeeklyBoard) period = LeaderboardPeriod::Weekly;
    if (server->nakamaId == NakamaController::kMonthlyBoard) period = LeaderboardPeriod::Monthly;
    WriteResult written;
    co_await server->WriteLeaderboardRecordAsync(true, period, &written);
    if (written.refused) {
        *refused = true;
        co_return;
    }
    if (!written.record) {
        *failed = true;
        co_return;
    }
    // The rank is kept as the server's text under the caller's key, which is how the main, weekly
    // and monthly ranks stay apart.
    UplayerPrefs::SetString(rankKey, written.record->rank);
    UplayerPrefs::SetString(kOwnerIdKey, written.record->ownerId);
    if (rank) *rank = WholeNumber(written.record->rank, 0);
}

float HudEvenetHandler::ScrollPlace(int rank, int firstRank, bool tallScreen) {
    // The result is a scroll position, 1 at the top and 0 at the bottom. firstRank + 99 is the
    // last rank of a hundred rows, so rank 20 in a list from 1 gives 20 / 100 and a place of 0.8.
    // Rank 14 gives 0.86, or 0.93 on a tall screen. From 50 on the list sits at its middle, and
    // below 9 at the top.
    const float q = static_cast<float>(rank) / static_cast<float>(firstRank + 99);
    if (rank >= 50) return 0.5f;
    if (rank >= 17) return 1 - q;
    if (rank >= 13) return tallScreen ? 1 - q / 2 : 1 - q;
    if (rank >= 9) return tallScreen ? 1 - q / 2 : 1;
    return 1;
}

// ------------------------------------------------------------------ top list

void HudEvenetHandler::OpenTournamentWindow(bool /*fromUI*/) {
    StartCoroutine(OpenTournamentRoutine());
}

engine::Routine HudEvenetHandler::OpenTournamentRoutine() {
    LeaderBoardHudManager* board = Board();
    if (!board) co_return;
    // Only the thunder race brings up the tournament window here. Other races go straight on to
    // the list.
    if (Thunder()) {
        engine::SetShown(tournamentWindow, true);
        BarHidden();
    }
    if (board->isLBFilled) {
        if (RankManager::StoredRank() != "-1" && RankManager::StoredRankNumber() > 100)
            board->SetVisibleRankitem(true, false);
    } else {
        // With no list drawn yet, the background and loading page cover the empty rows until one
        // arrives.
        engine::SetShown(board->tempBackGround.get(), true);
        OpenLoadingPage(true);
    }
    cd = LeaderBoardHudManager::kPinHoldSeconds;
    engine::SetShown(board->pageItemLoader.get(), false);
    ActivateButtons("nakama");
    engine::SetShown(board->content.get(), true);
    board->showLeaderBoard("nakama", false);
    if (Now() - board->lastLeaderboardGetTime > board->leaderboardGetTimePeriod) {
        // The time is stamped before the wait, so a second opening while the connection is being
        // made sees a recent request. How long that holds it back depends on
        // leaderboardGetTimePeriod.
        board->lastLeaderboardGetTime = Now();
        if (NakamaController* server = Server()) co_await server->ConnectDevice();
        // The server is looked up again after the wait, and the longer period is set only once a
        // connection exists. When offline with nothing cached, TryLoadOfflineLB sets the period to
        // 0 so the next opening tries again.
        if (Server() && NakamaController::nakaConnected) {
            ShowRanks();
            if (LeaderBoardHudManager* after = Board())
                after->leaderboardGetTimePeriod = kLeaderboardCoolDownSeconds;
        } else {
            TryLoadOfflineLB();
        }
    } else if (!TopItems.empty()) {
        // Inside the period the last loaded rows are drawn again without a request.
        board->StartCoroutine(board->FillLeaderboard(TopItems));
    }
}

void HudEvenetHandler::ShowRanks() {
    StartCoroutine(ShowRanksRoutine());
}

engine::Routine HudEvenetHandler::ShowRanksRoutine() {
    ranks.clear();
    if (!ServerApi::CheckInternetConnection()) {
        TryLoadOfflineLB();
        co_return;
    }
    NakamaController* server = Server();
    if (!server) co_return;
    // The main board is selected first because OwnRecordStep writes to whichever board is current.
    server->MainLeaderBoardSeter();
    bool failed = false, refused = false;
    const std::string rankKey = RankManager::RankKey();
    // The player's record is written before the list is asked for, so the list can include it. A
    // refusal is ignored here and the list still loads.
    co_await OwnRecordStep(rankKey, &failed, &refused, nullptr);
    if (failed) {
        TryLoadOfflineLB();
        co_return;
    }
    std::optional<RecordList> list;
    co_await server->ListLeaderboardRecordsAsync(kLeaderboardListLimit, false, &list);
    if (!list) {
        TryLoadOfflineLB();
        co_return;
    }
    std::vector<UserInfo> rows = UserInfo::FromRecords(*list, ranks);
    // The cache is written before firstTimeSaved is set, because TryLoadOfflineLB takes a 1 there
    // to mean that a list has been saved.
    UserInfo::WriteCache(offlineLBFile, rows);
    firstTimeSaved = 1;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::firstTimeSaved), 1);
    UpdateRankTexts();
    // The rows are copied before they are moved into the fill below. OpenTournamentRoutine redraws
    // from this copy.
    TopItems = rows;
    if (LeaderBoardHudManager* board = Board())
        board->StartCoroutine(board->FillLeaderboard(std::move(rows)));
}

void HudEvenetHandler::TryLoadOfflineLB() {
    LeaderBoardHudManager* board = Board();
    if (!board) return;
    if (UplayerPrefs::GetInt(Key(ENUM_prefsKeys::firstTimeSaved), -1) == 1) {
        UpdateRankTexts();
        // A cache that cannot be read falls through to the connection message, the same as never
        // having saved one.
        if (std::optional<std::vector<UserInfo>> cached = UserInfo::ReadCache(offlineLBFile)) {
            board->StartCoroutine(board->FillLeaderboard(std::move(*cached)));
            return;
        }
    }
    board->ShowErrorMessageInsteadOfLeaderBoard(kConnectMessage);
    // A period of 0 makes the next opening ask the server again instead of waiting.
    board->leaderboardGetTimePeriod = 0;
}

void HudEvenetHandler::TryLoadOfflineLBMyRank() {
    LeaderBoardHudManager* board = Board();
    if (!board) return;
    // Unlike TryLoadOfflineLB, this tries no cached list: the player gets the connection message.
    board->ShowErrorMessageInsteadOfLeaderBoard(kConnectMessage);
    board->leaderboardGetTimePeriod = 0;
}

// ------------------------------------------------------------------ my rank

void HudEvenetHandler::ShowMyRank(bool forceShow) {
    StartCoroutine(ShowMyRankRoutine(forceShow));
}

engine::Routine HudEvenetHandler::ShowMyRankRoutine(bool forceShow) {
    // A balance above the limit stops the routine before anything is opened or sent.
    if (DiamondManager::quantity > kRankingRefusedAboveDiamonds) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg(kSuspiciousMessage);
        co_return;
    }
    LeaderBoardHudManager* board = Board();
    if (!board) co_return;
    // The start flag is copied once because it is lowered further down, and the later tests in
    // this routine have to agree with the earlier ones.
    const bool starting = GameIsStarting();
    if (LeaderboardCombine && !starting) {
        BarHidden();
        SubPageBanner();
        engine::SetShown(LeaderboardCombine, true);
    }
    for (auto [badge, key] :
         {std::pair{WeeklyNewBadge.get(), ENUM_prefsKeys::FirstWeeklyLeaderBoardVisit},
          std::pair{MonthlyNewBadge.get(), ENUM_prefsKeys::FirstMonthlyLeaderBoardVisit}}) {
        if (!badge) continue;
        // The badge shows on the first visit only: showing it stores 1, and the next opening then
        // hides it. A background load at start neither shows the badge nor uses up the visit.
        const bool firstVisit = std::to_string(UplayerPrefs::GetInt(Key(key), -1)) != "1";
        badge->SetActive(firstVisit && !starting);
        if (firstVisit && !starting) UplayerPrefs::SetInt(Key(key), 1);
    }
    if (board->leaderboardScrollView)
        if (auto* scroll = board->leaderboardScrollView->GetComponent<engine::ScrollRect>();
            scroll && board->content)
            scroll->SetContent(board->content->GetComponent<engine::RectTransform>());
    // From here the total tab takes over: the lines below undo what OpenPeriodLeaderboard did to
    // the buttons and the contents.
    UnselectButton(WeeklyRankButton.get(), 2, false);
    UnselectButton(MonthRankButton.get(), 2, false);
    SelectButton(TotalRankButton.get(), 3, false);
    engine::SetShown(board->content.get(), true);
    engine::SetShown(board->WeeklyRewardContent.get(), false);
    engine::SetShown(board->problemNetPageTour.get(), false);
    if (nakamaButton) nakamaButton->gameObject().SetActive(true);
    if (MyRankButtonChild) MyRankButtonChild->gameObject().SetActive(true);
    engine::SetShown(board->tempBackGround.get(), false);
    if (GameManager::IsMainRace() && board->leaderboardScrollView)
        if (auto* rect = board->leaderboardScrollView->GetComponent<engine::RectTransform>())
            rect->SetOffsetMax(leaderboardScrollViewTop);

    // The rows on screen are redrawn from memory, with no request, unless the rank check has
    // moved the player since they were loaded.
    const bool listBehind =
        !TotalItems.empty() && UplayerPrefs::GetString(RankManager::RankKey(), "") != totalItemsRank_;
    // The quick path needs rows already on screen and a list that is not behind the stored rank.
    // It sends no request and leaves lastLoadMyRank as it was.
    if (Shows(board->content.get()) && board->content->childCount() > 0 && !listBehind) {
        if (board->leaderboardScrollView)
            if (auto* scroll = board->leaderboardScrollView->GetComponent<engine::ScrollRect>()) {
                // The page may have just come up: its rows take their places before the list moves.
                if (auto* rows = board->content->GetComponent<engine::RectTransform>())
                    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rows);
                scroll->SetVerticalNormalizedPosition(UplayerPrefs::GetFloat(kScrollPlaceKey, -1));
            }
        if (!TotalItems.empty()) {
            // A rank past 99, or none stored, is drawn as the list around the player, counted from
            // the saved first rank. So 100 takes that path, while 99 gets the plain list from the
            // top.
            const int r =
                WholeNumber(UplayerPrefs::GetString(Key(ENUM_prefsKeys::LeaderboardMyRank), "-1"), -1);
            if (r > 99 || r == -1)
                board->StartCoroutine(
                    board->FillLeaderboardMyRank(TotalItems, UplayerPrefs::GetInt(kFirstRankKey, -1)));
            else
                board->StartCoroutine(board->FillLeaderboard(TotalItems));
        }
        ActivateButtons("myrank");
        co_return;
    }

    if (!board->isLBFilledMyRank) {
        engine::SetShown(board->tempBackGround.get(), true);
        if (!starting) OpenLoadingPage(false);
    }
    // The flag is lowered only now; the rest of the routine goes by the copy taken above.
    if (GameManager::ins) GameManager::ins->isLeaderBourdStart = false;
    engine::SetShown(board->yourItem.get(), false);
    ranksMyRank.clear();
    ActivateButtons("myrank");
    if (GameManager::IsMainRace()) engine::SetShown(board->content.get(), true);
    StopScrolling(board->leaderboardScrollView.get());
    StopScrolling(board->contentViewport.get());
    cd = 0;
    // The arrow announces a better rank, and the player is about to see it.
    engine::SetShown(upRankIcon, false);
    GateClosed();
    OpenLoadingAnimation();
    Click();
    board->showLeaderBoard("myrank", false);

    // A running load always stops a second one. Otherwise the cool-down decides, unless the caller
    // forces the load or the stored rank has moved since the rows were fetched.
    if (board->processingMyRank || (Now() - lastLoadMyRank <= coolDownMyRank && !forceShow && !listBehind))
        co_return;
    // The stamp is set before the wait, so the cool-down counts from the request and not from the
    // answer.
    lastLoadMyRank = Now();
    NakamaController* server = Server();
    if (server) co_await server->ConnectDevice();
    server = Server();
    if (!server || !NakamaController::nakaConnected) {
        // Without a connection the cool-down is dropped, so the next opening can try at once.
        coolDownMyRank = 0;
        TryLoadOfflineLBMyRank();
        co_return;
    }
    // The cool-down starts as soon as there is a connection. A write or list that fails after this
    // does not shorten it.
    coolDownMyRank = kLeaderboardCoolDownSeconds;
    server->MainLeaderBoardSeter();
    bool failed = false, refused = false;
    int own = 0;
    const std::string rankKey = RankManager::RankKey();
    // The output own starts at 0 and is filled only by an accepted write, which is why a refusal
    // takes the stored rank instead.
    co_await OwnRecordStep(rankKey, &failed, &refused, &own);
    if (failed) {
        TryLoadOfflineLBMyRank();
        co_return;
    }
    // A refused write leaves the rank the server holds; the list shows around it.
    if (refused) own = RankManager::StoredRankNumber();
    std::optional<RecordList> list;
    co_await server->ListLeaderboardRecordsAsyncOwner(kLeaderboardListLimit, &list);
    if (!list) {
        TryLoadOfflineLBMyRank();
        co_return;
    }
    std::vector<UserInfo> rows = UserInfo::FromRecords(*list, ranksMyRank);
    // The first row's rank tells the fill where to start counting; an empty list counts from 1.
    const int firstRank = ranksMyRank.empty() ? 1 : ranksMyRank.front();
    if (!ranksMyRank.empty()) {
        UplayerPrefs::SetInt(kFirstRankKey, firstRank);
        // The max keeps a width of 0 from dividing. A 1080 by 2400 screen gives about 2.22 and
        // counts as tall, while 1080 by 1920 gives about 1.78 and does not.
        const bool tall = static_cast<float>(engine::Screen::height) /
                              static_cast<float>(std::max(1, engine::Screen::width)) >
                          1.8f;
        // The place is stored here for the quick path above, which moves the list to it on a later
        // opening.
        UplayerPrefs::SetFloat(kScrollPlaceKey, ScrollPlace(own, firstRank, tall));
    }
    UserInfo::WriteCache(offlineLBFileMyRank, rows);
    firstTimeSavedMyRank = 1;
    UplayerPrefs::SetInt(Key(ENUM_prefsKeys::firstTimeSavedMyRank), 1);
    UpdateRankTexts();
    TotalItems = rows;
    // The rank is noted along with the rows it belongs to. The comparison at the top of this
    // routine relies on the two being updated together; otherwise each opening would find the list
    // behind and load it again.
    totalItemsRank_ = UplayerPrefs::GetString(RankManager::RankKey(), "");
    if (LeaderBoardHudManager* after = Board())
        after->StartCoroutine(after->FillLeaderboardMyRank(std::move(rows), firstRank));
}

// ------------------------------------------------------------------ period lists

void HudEvenetHandler::OpenWeeklyLeaderboard() {
    OpenPeriodLeaderboard(WeeklyNewBadge, WeeklyRankButton.get(), MonthRankButton.get(), "week");
}

void HudEvenetHandler::OpenMonthlyLeaderboard() {
    OpenPeriodLeaderboard(MonthlyNewBadge, MonthRankButton.get(), WeeklyRankButton.get(), "month");
}

// The week and month tabs share the period list: its content goes into the period scroll view and
// the tab's own button is the selected one.
void HudEvenetHandler::OpenPeriodLeaderboard(const engine::Ref<engine::GameObject>& badge,
                                             engine::Button* selected, engine::Button* other,
                                             const std::string& season) {
    LeaderBoardHudManager* board = Board();
    engine::SetShown(badge, false);
    if (board) {
        // The main rows are hidden before the shared period content is shown. ShowMyRankRoutine
        // switches the two back.
        engine::SetShown(board->content.get(), false);
        engine::SetShown(board->WeeklyRewardContent.get(), true);
        if (board->WeeklyleaderboardScrollView && board->WeeklyRewardContent)
            if (auto* scroll = board->WeeklyleaderboardScrollView->GetComponent<engine::ScrollRect>())
                scroll->SetContent(board->WeeklyRewardContent->GetComponent<engine::RectTransform>());
    }
    if (nakamaButton) nakamaButton->gameObject().SetActive(false);
    if (MyRankButtonChild) MyRankButtonChild->gameObject().SetActive(false);
    SelectButton(selected, 3, false);
    UnselectButton(other, 2, false);
    UnselectButton(TotalRankButton.get(), 2, false);
    // The load starts last, so the tab already looks selected whether the rows come from memory or
    // from the server.
    LeaderBoardSeason(season);
}

void HudEvenetHandler::LeaderBoardSeason(const std::string& time) {
    // Any other name is dropped here, so the routine can assume one of these three.
    if (time != "daily" && time != "week" && time != "month") return;
    StartCoroutine(LeaderBoardSeasonRoutine(time));
}

// The name is taken by value because the coroutine goes on using it after waits, when the caller's
// string may be gone.
engine::Routine HudEvenetHandler::LeaderBoardSeasonRoutine(std::string time) {
    LeaderBoardHudManager* board = Board();
    if (!board) co_return;
    if (LeaderboardCombine && !GameIsStarting()) SubPageBanner();
    engine::SetShown(board->problemNetPageTour.get(), false);
    Click();
    ranksMyRankWeekly.clear();
    ranksMyRankMonthly.clear();
    const bool month = time == "month";
    // This and the two list references below point at the hub's own members, so writing to them
    // after the waits updates the hub directly.
    float& last = time == "daily" ? lastLoadMyRankTourDaily
                  : month         ? lastLoadMyRankTourMonthly
                                  : lastLoadMyRankTourWeekly;
    const float coolDown = time == "daily" ? coolDownMyRankTourDaily
                           : month         ? coolDownMyRankTourMonthly
                                           : coolDownMyRankTourWeekly;
    std::vector<UserInfo>& items = month ? monthlyItems : weeklyItems;
    int& firstOfList = month ? firstRankMonthly : firstRankWeekly;
    // Past the cool-down the request is stamped and sent. Inside it, rows in memory are simply
    // redrawn. With no rows in memory the routine falls through and asks the server even though
    // the cool-down has not passed.
    if (Now() - last > coolDown) {
        last = Now();
    } else if (!items.empty()) {
        board->StartCoroutine(board->FillTourRewardLeaderboard(items, firstOfList));
        co_return;
    }
    OpenLoadingPage(false);
    OpenLoadingAnimation();
    engine::SetShown(board->WeeklytempBackGround.get(), true);
    NakamaController* server = Server();
    if (server) co_await server->ConnectDevice();
    server = Server();
    // Both the server and the board are looked up again, since either may have gone during the
    // wait.
    board = Board();
    if (!board) co_return;
    if (!server || !NakamaController::nakaConnected) {
        // No fill follows on this path, so the loading page, its animation and the background are
        // taken down by hand.
        CloseLoadingPage();
        CloseLoadingAnimation();
        engine::SetShown(board->WeeklytempBackGround.get(), false);
        board->ShowErrorMessageInsteadOfLeaderBoard(kConnectMessage);
        // With the cool-downs at 0, the next opening of the week or month tab asks the server
        // again.
        coolDownMyRankTourWeekly = 0;
        coolDownMyRankTourMonthly = 0;
        co_return;
    }
    // The period's rank gets its own key, so it does not overwrite the main one. The month branch
    // below replaces this default.
    std::string rankKey = Key(ENUM_prefsKeys::LeaderboardWeeklyRank);
    if (time == "week") server->WeeklyLeaderBoardSeter();
    if (time == "daily") server->DailyLeaderBoardSeter();
    if (month) {
        server->MonthlyLeaderBoardSeter();
        rankKey = Key(ENUM_prefsKeys::LeaderboardMonthlyRank);
    }
    bool failed = false, refused = false;
    co_await OwnRecordStep(rankKey, &failed, &refused, nullptr);
    if (failed) {
        TryLoadOfflineLBMyRank();
        co_return;
    }
    std::optional<RecordList> list;
    co_await server->ListLeaderboardRecordsAsyncOwner(kLeaderboardListLimit, &list);
    if (!list) {
        TryLoadOfflineLBMyRank();
        co_return;
    }
    std::vector<int>& passRanks = month ? ranksMyRankMonthly : ranksMyRankWeekly;
    std::vector<UserInfo> rows = UserInfo::FromRecords(*list, passRanks);
    // The ranks were cleared at the top of the routine, so the front entry belongs to the list
    // just read. An empty list starts at 1.
    const int firstRank = passRanks.empty() ? 1 : passRanks.front();
    UserInfo::WriteCache(offlineLBFileMyRank, rows);
    // The rows are kept even when nothing is drawn, so a load made at start can serve the first
    // visit to the tab from memory.
    items = rows;
    firstOfList = firstRank;
    board = Board();
    if (board && !GameIsStarting())
        board->StartCoroutine(board->FillTourRewardLeaderboard(std::move(rows), firstRank));
    // Only a month load that gets this far lowers the start flag, and it does so after the fill
    // above has tested it.
    if (month && GameManager::ins) GameManager::ins->isLeaderBourdStart = false;
}

// ------------------------------------------------------------------ tabs, closing, retries

void HudEvenetHandler::SelectButton(engine::Button* button, int picture, bool changeShadow) {
    if (!button) return;
    auto* image = button->gameObject().GetComponent<engine::Image>();
    // A picture index outside topButtonTour leaves the sprite unchanged.
    if (image && picture >= 0 && static_cast<size_t>(picture) < topButtonTour.size())
        image->SetSprite(topButtonTour[static_cast<size_t>(picture)]);
    // There are two ways to mark a tab: full image opacity, or the colour of the label.
    // UnselectButton undoes each with its counterpart, 0.7 opacity or white text, so a pair of
    // calls has to pass the same flag.
    if (changeShadow) {
        if (image) image->SetAlpha(1);
    } else if (engine::Text* text = SecondChildText(button)) {
        text->color = kSelectedText;
    }
}

void HudEvenetHandler::UnselectButton(engine::Button* button, int picture, bool changeShadow) {
    if (!button) return;
    auto* image = button->gameObject().GetComponent<engine::Image>();
    if (image && picture >= 0 && static_cast<size_t>(picture) < topButtonTour.size())
        image->SetSprite(topButtonTour[static_cast<size_t>(picture)]);
    if (changeShadow) {
        if (image) image->SetAlpha(0.7f);
    } else if (engine::Text* text = SecondChildText(button)) {
        text->color = engine::Color::White();
    }
}

void HudEvenetHandler::ActivateButtons(const std::string& group) {
    // The thunder race leaves the tabs alone. Elsewhere only these two group names do anything.
    if (Thunder()) return;
    const bool central = GameManager::IsMainRace();
    if (group == "nakama") {
        // Outside the main race the top-list tab is marked by opacity instead of label colour, and
        // the other tab is not touched.
        SelectButton(nakamaButton.get(), 0, !central);
        if (central) UnselectButton(MyRankButtonChild.get(), 1, false);
    } else if (group == "myrank") {
        if (central) SelectButton(MyRankButtonChild.get(), 0, false);
        UnselectButton(nakamaButton.get(), 1, false);
    }
}

void HudEvenetHandler::CloseLeaderBoardFirstPage() {
    if (!LeaderboardCombine) return;
    engine::SetShown(LeaderboardCombine, false);
    BarShown();
    // Every banner goes before the main one is asked for, so the one ShowMyRankRoutine put up for
    // this page does not stay.
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyAllBanners();
    MainBanner();
    GateOpenedIfIdle();
}

void HudEvenetHandler::CloseTournamentWindow() {
    Guarded([this] {
        if (upRankIcon && upRankIcon->activeSelf()) upRankIcon->SetActive(false);
        MainBanner();
        engine::SetShown(tournamentWindow, false);
        Click();
        BarShown();
        // The interstitial is armed right before it is requested, so the order of these two calls
        // matters.
        ArmInterstitial();
        Interstitial(InterstitialAdSource::LeaderBoardExit);
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::RetryLeaderboard() {
    LeaderBoardHudManager* board = Board();
    if (!board || !Shows(board->content.get())) return;
    OpenTournamentWindow(false);
    // Visibility is tested again because the opening above may have changed it.
    if (Shows(board->content.get())) ShowMyRank(false);
}

void HudEvenetHandler::OpenRankWindowInCareer() {
    // Without a LevelManager the level counts as 0. The limit applies only in the main race.
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    if (GameManager::IsMainRace() && level <= kCareerRankAboveLevelIndex) {
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Unlocks at lvl 7");
        return;
    }
    // The profile is closed first, with its own click and gate handling, and then the rank page
    // opens.
    CloseUserInfoWindow();
    ShowMyRank(false);
}

// ------------------------------------------------------------------ the rank check

void HudEvenetHandler::CheckRanksForGivenTime() {
    StartCoroutine(CheckRanksRoutine());
}

// A check that cannot run now (a mini-game open, no connection) comes back with the next
// countdown instead of ending the checks for the scene.
void HudEvenetHandler::ArmNextRankCheck(double seconds) {
    // The given time replaces whatever was left of the countdown. Each path through the check
    // should start only one countdown, since two loops would lower the same shared value twice as
    // fast.
    RankCountdown() = static_cast<float>(seconds);
    StartCoroutine(CountDowntimeInSeconds());
}

engine::Routine HudEvenetHandler::CheckRanksRoutine() {
    // No rank check runs during either mini-game; a full countdown passes before the next try.
    if (VuraDezMiniGameManager::InDuriRarForRank || MiniGameManager::InMiniMergeGameForRank) {
        ArmNextRankCheck(RankCountdownDefault());
        co_return;
    }
    NakamaController* server = Server();
    if (!server) co_return;
    // This is remembered because only a check that had to connect itself records
    // PlayerRankCheckNew.
    const bool hadToConnect = !NakamaController::nakaConnected;
    if (hadToConnect) {
        co_await server->ConnectDevice();
        if (!NakamaController::nakaConnected) {
            ArmNextRankCheck(RankCountdownDefault());
            co_return;
        }
    }
    server = Server();
    if (!server) co_return;
    // A list screen may have left another board selected, so the main one is chosen again before
    // the write.
    server->MainLeaderBoardSeter();
    WriteResult written;
    co_await server->WriteLeaderboardRecordAsync(true, LeaderboardPeriod::AllTime, &written);
    if (written.refused) {
        ArmNextRankCheck(RankCountdownDefault());
        co_return;
    }
    // A missing record and an unreadable rank both become 0, which is no valid rank and brings the
    // shorter path to a retry. Past this test written.record is known to exist.
    const int n = written.record ? WholeNumber(written.record->rank, 0) : 0;
    if (n <= 0) {
        ArmNextRankCheck(kRankRetrySeconds);
        co_return;
    }
    const std::string rankText = std::to_string(n);
    if (hadToConnect) UplayerPrefs::SetString(Key(ENUM_prefsKeys::PlayerRankCheckNew), rankText);
    int baseline = -1;
    // The first check only sets the starting point. The baseline then equals the new rank, so the
    // arrow is hidden and nobody is congratulated.
    if (!firstTimeCheckedCheckRanksForGivenTime) {
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::PlayerRankCheckOld), rankText);
        baseline = n;
        firstTimeCheckedCheckRanksForGivenTime = true;
    } else {
        baseline = WholeNumber(UplayerPrefs::GetString(Key(ENUM_prefsKeys::PlayerRankCheckOld), "-1"), -1);
    }
    UplayerPrefs::SetString(RankManager::RankKey(), written.record->rank);
    UplayerPrefs::SetString(kOwnerIdKey, written.record->ownerId);
    UpdateRankTexts();
    // No usable earlier rank was stored, so this one becomes the baseline without any
    // announcement.
    if (baseline == -1) {
        UplayerPrefs::SetString(Key(ENUM_prefsKeys::PlayerRankCheckOld), rankText);
    } else if (baseline > n) {
        engine::SetShown(upRankIcon, true);
        // From 100 to 80 the quotient is 0.8; the lower it is, the bigger the climb. The
        // congratulation needs it at or under kRankUpQuotient.
        const float quotient = static_cast<float>(n) / static_cast<float>(baseline);
        if (static_cast<double>(quotient) <= kRankUpQuotient) {
            if (!Shows(tournamentWindow.get()) && CongratulatonManeger::ins)
                CongratulatonManeger::ins->RankCongratulation();
            // The baseline moves only after a big enough climb. Smaller ones still show the arrow
            // but are measured from the old rank, so they add up over several checks.
            UplayerPrefs::SetString(Key(ENUM_prefsKeys::PlayerRankCheckOld), rankText);
        }
    } else {
        // The rank is the same or worse. The old baseline stays, so a player who falls from 100 to
        // 120 and returns to 110 gets no arrow.
        engine::SetShown(upRankIcon, false);
    }
    StartCoroutine(CountDowntimeInSeconds());
}

engine::Routine HudEvenetHandler::CountDowntimeInSeconds() {
    while (RankCountdown() > 0) {
        // The countdown moves in whole seconds and may end below zero: from 2.5 it takes three
        // waits and stops at -0.5.
        co_await engine::WaitForSeconds(1);
        RankCountdown() -= 1;
    }
    // The countdown is reset before the action runs, so an action that sets its own time is not
    // overwritten. With no action set, the loop simply ends here.
    RankCountdown() = RankCountdownDefault();
    if (myAction) myAction();
}
