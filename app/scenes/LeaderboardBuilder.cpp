#include "app/scenes/LeaderboardBuilder.h"

#include <string>

#include "app/scenes/UiKit.h"
#include "backend/NakamaController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/GameServer.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/PreventClickDrag.h"
#include "progression/RankManager.h"
#include "progression/SingleRankController.h"
#include "progression/UserManager.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

using engine::GameObject;

constexpr engine::Color kListBack{0.09f, 0.12f, 0.2f, 1};
constexpr engine::Color kCoinPanel{0.93f, 0.55f, 0.12f, 1};
constexpr engine::Color kCoinPanelBack{0.7f, 0.38f, 0.08f, 1};
constexpr engine::Color kRowText{0.25f, 0.14f, 0.03f, 1};
constexpr engine::Color kBadge{0.9f, 0.2f, 0.2f, 1};
constexpr engine::Color kMutedHint{0.75f, 0.8f, 0.9f, 1};
constexpr engine::Vector2 kRowSize{960, 120};
// The list areas: below the tabs, down to the page's foot.
constexpr engine::Vector2 kListAt{0, -110};
constexpr engine::Vector2 kListSize{980, 1440};
constexpr float kPinnedUpY = 560;
constexpr float kPinnedDownY = -770;

HudEvenetHandler* Hub() {
    return HudEvenetHandler::ins;
}

engine::Text* RowText(GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                      const std::string& text, int fontSize, engine::TextAnchor alignment,
                      engine::Color colour) {
    engine::Text* label =
        uikit::Label(parent, name, uikit::kCenter, at, size, text, fontSize, alignment, colour);
    label->raycastTarget = false;
    return label;
}

// Places 1 to 3 show their medal beside the number, between it and the player's picture.
constexpr const char* kMedalName = "Medal";
constexpr engine::Vector2 kMedalAt{-388, 0};
constexpr float kMedalSide = 48;

engine::Image* Picture(GameObject* parent, const std::string& name, engine::Vector2 at, float side,
                       const std::string& sprite) {
    engine::Image* image =
        uikit::Box(parent, name, uikit::kCenter, at, {side, side}, engine::Color::White(), sprite);
    image->raycastTarget = false;
    return image;
}

// One row: place and medal on the left panel, picture, name and flag, and the coins on the right.
// In the event race the row also shows the place's diamond prize, between the name and the flag:
// the name gives it room there.
void BuildRowOf(GameObject& row, bool eventPrize) {
    engine::RectTransform::Require(row).SetSizeDelta(kRowSize);
    auto* layout = row.AddComponent<engine::LayoutElement>();
    layout->preferredHeight = kRowSize.y;
    layout->minHeight = kRowSize.y;
    auto* controller = row.AddComponent<SingleRankController>();
    controller->topBackgroundBack =
        uikit::Box(&row, "TopBack", uikit::kCenter, {0, 0}, kRowSize, SingleRankController::kOddTopBack);
    // The row's panel takes the touches that drag the list.
    controller->topBackgroundBack->raycastTarget = true;
    controller->topBackground = uikit::Box(&row, "Top", uikit::kCenter, {0, 4},
                                           {kRowSize.x - 12, kRowSize.y - 16}, SingleRankController::kOddTop);
    controller->topBackground->raycastTarget = false;
    controller->coinBackgroundBack =
        uikit::Box(&row, "CoinBack", uikit::kCenter, {330, 0}, {290, 96}, kCoinPanelBack);
    controller->coinBackgroundBack->raycastTarget = false;
    controller->coinBackground = uikit::Box(&row, "Coin", uikit::kCenter, {330, 3}, {280, 86}, kCoinPanel);
    controller->coinBackground->raycastTarget = false;
    controller->id =
        RowText(&row, "Place", {-435, 0}, {110, 90}, "", 44, engine::TextAnchor::MiddleCenter, kRowText);
    controller->medal = Picture(&row, kMedalName, kMedalAt, kMedalSide, "medal_1");
    controller->medal->gameObject().SetActive(false);
    controller->pic = Picture(&row, "Picture", {-305, 0}, 90, "profile_285");
    controller->txtUserName =
        eventPrize
            ? RowText(&row, "Name", {-110, 0}, {270, 90}, "", 40, engine::TextAnchor::MiddleLeft, kRowText)
            : RowText(&row, "Name", {-60, 0}, {370, 90}, "", 40, engine::TextAnchor::MiddleLeft, kRowText);
    // The event race shows names whole: a long one shrinks to the narrower box.
    controller->txtUserName->resizeTextForBestFit = eventPrize;
    controller->txtUserName->resizeTextMinSize = 24;
    controller->txtUserName->resizeTextMaxSize = 40;
    controller->country = Picture(&row, "Flag", {150, 0}, 60, "");
    controller->country->gameObject().SetActive(false);
    controller->coinQuantity = RowText(&row, "Coins", {345, 0}, {220, 86}, "", 40,
                                       engine::TextAnchor::MiddleCenter, engine::Color::White());
    Picture(&row, "CoinIcon", {215, 0}, 56, "coin");
    controller->Diamond_prize = Picture(&row, "PrizeIcon", {70, 12}, 50, "diamond");
    controller->Diamond_prize->gameObject().SetActive(false);
    controller->prizeText =
        RowText(&row, "Prize", {70, -34}, {90, 36}, "", 28, engine::TextAnchor::MiddleCenter, kRowText);
}

void BuildRow(GameObject& row) {
    BuildRowOf(row, false);
}

void BuildEventRow(GameObject& row) {
    BuildRowOf(row, true);
}

// A scroll view over the list area with a rows column that grows with its rows. The two areas
// lie on one another, so each is clear and the page's own panel is their background.
GameObject* ListArea(GameObject* box, const std::string& name, GameObject** column) {
    engine::Image* back = uikit::Box(box, name, uikit::kCenter, kListAt, kListSize, {0, 0, 0, 0});
    // The areas lie on one another: the drags go to the rows shown, and through them to their area.
    back->raycastTarget = false;
    GameObject* view = &back->gameObject();
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::RectTransform* content = uikit::Rect(view, "Content", uikit::kTop, {0, -10}, {kRowSize.x, 0});
    auto* rows = content->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    rows->spacing = 10;
    rows->childForceExpandHeight = false;
    content->gameObject().AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::FitMode::PreferredSize;
    scroll->SetViewport(&back->rectTransform());
    scroll->SetContent(content);
    *column = &content->gameObject();
    return view;
}

GameObject* Cover(GameObject* box, const std::string& name, const std::string& text) {
    engine::Image* cover = uikit::Box(box, name, uikit::kCenter, kListAt, kListSize, kListBack);
    uikit::Label(&cover->gameObject(), "Text", uikit::kCenter, {0, 0}, {900, 120}, text, 48);
    cover->gameObject().SetActive(false);
    return &cover->gameObject();
}

GameObject* ErrorPage(GameObject* box, const std::string& name, engine::Ref<engine::Text>& message,
                      bool retry) {
    engine::Image* page = uikit::Box(box, name, uikit::kCenter, kListAt, kListSize, kListBack);
    message = uikit::Label(&page->gameObject(), "Message", uikit::kCenter, {0, 120}, {880, 260}, "", 46);
    if (retry) {
        engine::Button* button =
            uikit::ButtonBox(&page->gameObject(), "Retry", uikit::kCenter, {0, -120}, {360, 120}, "Retry");
        button->onClick.AddListener([] { Hub()->RetryLeaderboard(); });
    }
    page->gameObject().SetActive(false);
    return &page->gameObject();
}

// A tab: its picture and, as its second child, its caption.
engine::Button* Tab(GameObject* box, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                    const std::string& caption) {
    engine::Image* image =
        uikit::Box(box, name, uikit::kCenter, at, size, engine::Color::White(), "tab_plain");
    auto* button = image->gameObject().AddComponent<engine::Button>();
    // The caption is the tab's second child, as the tab styling expects; the first, a place for a
    // picture, draws nothing (a plain square showed as a dot between the caption's words).
    Picture(&image->gameObject(), "Icon", {0, 0}, 1, "")->color = {1, 1, 1, 0};
    RowText(&image->gameObject(), "Text", {0, 0}, size, caption, 40, engine::TextAnchor::MiddleCenter,
            engine::Color::White());
    return button;
}

GameObject* Badge(engine::Button* tab, const std::string& name) {
    engine::Image* badge = uikit::Box(&tab->gameObject(), name, uikit::kTopRight, {10, 10}, {70, 50}, kBadge);
    badge->raycastTarget = false;
    uikit::Label(&badge->gameObject(), "Text", uikit::kCenter, {0, 0}, {70, 50}, "New", 26)->raycastTarget =
        false;
    badge->gameObject().SetActive(false);
    return &badge->gameObject();
}

// Under the two list tabs, which the weekly and monthly lists hide: the way back to them.
void PeriodHint(GameObject* box) {
    uikit::Label(box, "PeriodHint", uikit::kCenter, {0, 770}, {1000, 100},
                 "All Time brings back Top 100 and My Rank", 36, engine::TextAnchor::MiddleCenter, kMutedHint)
        ->raycastTarget = false;
}

// The all-time, weekly and monthly tabs.
void PeriodTabs(GameObject* box, HudEvenetHandler& hub) {
    hub.TotalRankButton = Tab(box, "TotalTab", {-340, 660}, {320, 90}, "All Time");
    hub.TotalRankButton->onClick.AddListener([] { Hub()->ShowMyRank(false); });
    hub.WeeklyRankButton = Tab(box, "WeeklyTab", {0, 660}, {320, 90}, "Weekly");
    hub.WeeklyRankButton->onClick.AddListener([] { Hub()->OpenWeeklyLeaderboard(); });
    hub.MonthRankButton = Tab(box, "MonthlyTab", {340, 660}, {320, 90}, "Monthly");
    hub.MonthRankButton->onClick.AddListener([] { Hub()->OpenMonthlyLeaderboard(); });
    hub.WeeklyNewBadge = Badge(hub.WeeklyRankButton.get(), "NewBadge");
    hub.MonthlyNewBadge = Badge(hub.MonthRankButton.get(), "NewBadge");
}

// The player's summary row, pinned over the list: place (or medal), picture, "You" and coins.
GameObject* SummaryRow(GameObject* box, LeaderBoardHudManager& board) {
    engine::Image* back = uikit::Box(box, "YourItem", uikit::kCenter, {0, kPinnedDownY}, kRowSize,
                                     SingleRankController::kYouTopBack);
    GameObject* row = &back->gameObject();
    uikit::Box(row, "Top", uikit::kCenter, {0, 4}, {kRowSize.x - 12, kRowSize.y - 16},
               SingleRankController::kYouTop)
        ->raycastTarget = false;
    uikit::Box(row, "Coin", uikit::kCenter, {330, 0}, {280, 86}, SingleRankController::kYouCoin)
        ->raycastTarget = false;
    board.youRank = RowText(row, "Place", {-435, 0}, {130, 90}, "--", 40, engine::TextAnchor::MiddleCenter,
                            SingleRankController::kYouText);
    board.medal = Picture(row, kMedalName, kMedalAt, kMedalSide, "medal_1");
    board.medal->gameObject().SetActive(false);
    board.youPic = Picture(row, "Picture", {-305, 0}, 90, "profile_285");
    RowText(row, "Name", {-60, 0}, {370, 90}, "You", 40, engine::TextAnchor::MiddleLeft,
            SingleRankController::kYouText);
    board.yourNationality = Picture(row, "Flag", {150, 0}, 60, "");
    board.yourNationality->gameObject().SetActive(false);
    Picture(row, "CoinIcon", {215, 0}, 56, "coin");
    board.youPrice = RowText(row, "Coins", {345, 0}, {220, 86}, "", 40, engine::TextAnchor::MiddleCenter,
                             engine::Color::White());
    row->SetActive(false);
    return row;
}

// The event race's leaderboard is a window of its own: its top list shows it, and its close
// leaves it as the event's window closes, with the interstitial of a leaderboard's exit.
void BuildPage(GameObject& full, HudEvenetHandler& hub, LeaderBoardHudManager& board) {
    const bool thunder = GameManager::enumRaceType == ENUM_raceType::thunder;
    engine::Image* dim = uikit::Box(&full, thunder ? "TournamentWindow" : "LeaderboardCombine",
                                    uikit::kCenter, {0, 0}, {0, 0}, uikit::kShade);
    dim->rectTransform().StretchToParent();
    GameObject* page = &dim->gameObject();
    engine::Image* panel = uikit::Box(page, "Box", uikit::kCenter, {0, 0}, {1040, 1880}, uikit::kPanel);
    GameObject* box = &panel->gameObject();
    uikit::TitleBar(box, 1040, thunder ? "Event Leaderboard" : "Leaderboard");
    if (thunder)
        uikit::CloseControl(box)->onClick.AddListener([] { Hub()->CloseTournamentWindow(); });
    else
        uikit::CloseControl(box)->onClick.AddListener([] { Hub()->CloseLeaderBoardFirstPage(); });

    // Outside the central race every list is the event board's, so the event window has no period
    // tabs: a weekly or monthly tab there would only show that board again.
    if (!thunder) PeriodHint(box);
    // The two tabs meet in the middle, so no letter of the hint under them shows between them.
    hub.nakamaButton = Tab(box, "TopTab", {-255, 770}, {510, 100}, "Top 100");
    hub.nakamaButton->onClick.AddListener([] { Hub()->OpenTournamentWindow(true); });
    hub.MyRankButtonChild = Tab(box, "MyRankTab", {255, 770}, {510, 100}, "My Rank");
    hub.MyRankButtonChild->onClick.AddListener([] { Hub()->ShowMyRank(false); });
    if (!thunder) PeriodTabs(box, hub);
    hub.topButtonTour = {"tab_selected", "tab_plain", "tab_plain", "tab_selected"};

    uikit::Box(box, "ListBack", uikit::kCenter, kListAt, kListSize, kListBack)->raycastTarget = false;
    GameObject* column = nullptr;
    board.leaderboardScrollView = ListArea(box, "LeaderboardScrollView", &column);
    board.content = column;
    board.contentViewport = board.leaderboardScrollView;
    board.WeeklyleaderboardScrollView = ListArea(box, "WeeklyScrollView", &column);
    board.WeeklyRewardContent = column;
    board.weeklyViewport = board.WeeklyleaderboardScrollView;
    // The period list shows only while its tab is chosen; its area follows its list.
    board.WeeklyRewardContent->SetActive(false);
    board.tempBackGround = Cover(box, "TempBackGround", "Loading...");
    board.WeeklytempBackGround = Cover(box, "WeeklyTempBackGround", "Loading...");
    board.problemNetPage = ErrorPage(box, "ProblemNetPage", board.errorMessageText, true);
    board.problemNetPageTour = ErrorPage(box, "ProblemNetPageTour", board.errorMessageTextForTour, false);
    board.pageItemLoader = Cover(box, "PageItemLoader", "");

    board.rowTemplate = thunder ? BuildEventRow : BuildRow;
    board.medals = {"medal_1", "medal_2", "medal_3"};
    board.yourItem = SummaryRow(box, board);
    GameObject* weekly = GameObject::Instantiate(board.rowTemplate, box);
    weekly->SetName("YourItemWeekly");
    engine::RectTransform::Require(*weekly).SetAnchoredPosition({0, kPinnedDownY});
    weekly->SetActive(false);
    board.yourItemWeekly = weekly;
    board.youPicWeekly = weekly->GetComponent<SingleRankController>()->pic;
    board.upPlayerRankPos = board.upPlayerRankPosWeekly = {0, kPinnedUpY};
    board.downPlayerRankPos = board.downPlayerRankPosWeekly = {0, kPinnedDownY};
    // The tabs' row lies over the list's scroll view: drags on it do not move the list.
    engine::RectTransform* tabs = uikit::Rect(box, "TabStrip", uikit::kCenter, {0, 715}, {1040, 210});
    tabs->gameObject().AddComponent<PreventClickDrag>();
    tabs->gameObject().SetAsFirstSibling();

    page->SetActive(false);
    hub.LeaderboardCombine = page;
    if (thunder) hub.tournamentWindow = page;
}

// The rank control of the HUD's side buttons: its caption carries the player's rank and its
// corner the rank-up mark.
void ConnectRankControl(GameObject& canvas, HudEvenetHandler& hub, LeaderBoardHudManager& board) {
    GameObject* button = canvas.FindChild("HudButtons/RankButton");
    if (!button) return;
    if (GameObject* caption = button->FindChild("Text"))
        board.HudRank = caption->GetComponent<engine::Text>();
    engine::Image* up = Picture(button, "UpRankIcon", {30, 40}, 44, "rank_up");
    up->gameObject().SetActive(false);
    hub.upRankIcon = &up->gameObject();
}

template <class T>
T* Single(GameObject& managers, const char* name) {
    if (T* existing = GameObject::FindObjectOfType<T>(true)) return existing;
    return GameObject::Create(name, &managers)->AddComponent<T>();
}

}  // namespace

void BuildLeaderboards(GameObject& canvasRoot, GameObject& managers) {
    auto* hub = GameObject::FindObjectOfType<HudEvenetHandler>(true);
    auto* board = Single<LeaderBoardHudManager>(managers, "LeaderBoardHudManager");
    GameObject* full = canvasRoot.FindChild("FullPages");
    if (!hub || !full) return;
    Single<UserManager>(managers, "UserManager");
    Single<RankManager>(managers, "RankManager");
    auto* server = Single<NakamaOnline::NakamaController>(managers, "NakamaController");
    // The local game server answers at this address with its own key.
    server->_serverInfo = {"http", "127.0.0.1", platform::LocalGameServer::kServerKey, 7350, 5};
    hub->nakamaServer = server;
    if (auto* local = dynamic_cast<platform::LocalGameServer*>(&platform::GameServer::Current())) {
        local->ConfigureBoard(NakamaOnline::NakamaController::kDailyBoard, platform::BoardReset::Daily);
        local->ConfigureBoard(NakamaOnline::NakamaController::kWeeklyBoard, platform::BoardReset::Weekly);
        local->ConfigureBoard(NakamaOnline::NakamaController::kMonthlyBoard, platform::BoardReset::Monthly);
    }
    BuildPage(*full, *hub, *board);
    ConnectRankControl(canvasRoot, *hub, *board);
}
