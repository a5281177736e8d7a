/*
 * Draws leaderboard records as rows and keeps the player's summary, the pinned copies of the
 * player's row and the error pages in step with them. The two fills of the content area store
 * their list in RankManager, make a row object for each record and then refresh the summary from
 * the stored rank and the coin total. They share that area but keep separate row vectors and
 * filled flags, while the period list has an area of its own. Legacy records take another path:
 * they are kept in Datas, and the recycling list asks for them cell by cell.
 */
#include "progression/LeaderBoardHudManager.h"

#include "backend/ServerApi.h"
#include "engine/core/GameObjectShown.h"
#include "engine/core/Screen.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "foundations/CommonFunctions.h"
#include "foundations/UplayerPrefs.h"
#include "progression/CountryRepository.h"
#include "progression/RankManager.h"
#include "progression/SingleRankController.h"
#include "progression/UserManager.h"
#include "session/CoinManager.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

engine::StaticReset reset([] { LeaderBoardHudManager::ins = nullptr; });

// The parents count too: an object switched on inside a closed window is not shown.
bool Shows(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// The sprite an image shows, or null while it is hidden.
nlohmann::json SpriteShown(const engine::Image* image) {
    // Only the image's own switch is asked here, so a dump taken while the window is closed still
    // names the sprite.
    if (!image || !image->gameObject().activeSelf() || !image->sprite) return nullptr;
    return image->sprite->name;
}

void MoveTo(engine::GameObject* object, engine::Vector2 position) {
    if (!object) return;
    if (auto* rect = object->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
}

std::string TotalCoinText() {
    return CommonFunctions::GetShowableCoinWithUnit(CoinManager::GetTotalQuantity());
}

}  // namespace

std::string LeaderBoardHudManager::RankText(int rank) {
    return rank > 0 ? std::to_string(rank) : "--";
}

void LeaderBoardHudManager::Awake() {
    if (!engine::ClaimFirstInstance(ins, this)) return;
    leaderboardItems.reserve(100);
}

void LeaderBoardHudManager::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void LeaderBoardHudManager::Start() {
    // Gives a bottom line before the list has been measured: with minAnchor at 14, a screen 1400
    // high puts it at 100.
    scrollMinAnchor = static_cast<float>(engine::Screen::height) / minAnchor;
}

// The pinned copy sticks to the top once the player's row has passed the list's top edge, and to
// the bottom once it has passed its bottom edge: the lines follow the list area as the screen
// lays it out, so a row still in view is never covered by its own copy.
void LeaderBoardHudManager::FitPinLines() {
    const auto* view = contentViewport ? contentViewport->GetComponent<engine::RectTransform>() : nullptr;
    const float height = static_cast<float>(engine::Screen::height);
    if (!view || height <= 0) return;
    const engine::Rect area = view->screenRect();
    // An area that is not laid out yet, or that reaches the screen's bottom edge, would give a
    // division by zero or a negative ratio. The earlier lines stay in force then.
    if (area.height <= 0 || area.y <= 0 || area.y + area.height <= 0) return;
    // Each anchor is the screen height divided by an edge's distance from the bottom. On a screen
    // 1920 high with the area from 480 to 1440, maxAnchor becomes 1.33, minAnchor 4 and
    // scrollMinAnchor 480.
    maxAnchor = height / (area.y + area.height);
    minAnchor = height / area.y;
    scrollMinAnchor = area.y;
}

bool LeaderBoardHudManager::IsPlayersRow(const UserInfo& row) {
    const std::string owner = UplayerPrefs::GetString("ownerid", "-1");
    // Without a stored id there is no own row: a record whose uuid is empty or "-1" must not be
    // taken for the player's.
    return owner != "-1" && !owner.empty() && row.uuid == owner;
}

void LeaderBoardHudManager::ClearRows(engine::GameObject* area,
                                      std::vector<engine::Ref<engine::GameObject>>& made) {
    made.clear();
    if (!area) return;
    // Destroys every child of the area, whichever fill made it, while only the given vector is
    // emptied. The walk by index needs the children to keep their positions during the loop; if
    // Destroy removed them at once, every second one would be skipped.
    for (size_t i = 0; i < area->childCount(); ++i) engine::GameObject::Destroy(area->GetChild(i));
}

bool LeaderBoardHudManager::ShowsOwnFlag() {
    return UserManager::ins && UserManager::ins->flagId < kFlagCount;
}

std::string LeaderBoardHudManager::OwnCountry() {
    return UserManager::ins ? CountryRepository::GetCountryByIndex(UserManager::ins->flagId).countryName : "";
}

// The server learns the player's current picture when the player's record carries another.
void LeaderBoardHudManager::ReportOwnPicture(const UserInfo& row) {
    if (!UserManager::ins || !ServerApi::ins) return;
    // profileId counts from 0 and the server's pictures from 1. With profileId 4, a record
    // carrying "5" sends nothing and one carrying "3" sends 5, so a redraw costs a request only
    // while the two differ.
    const int picture = UserManager::ins->profileId + 1;
    if (std::to_string(picture) != row.avatar)
        ServerApi::ins->StartCoroutine(ServerApi::ins->SetAvatar(picture));
}

void LeaderBoardHudManager::ShowNationality(const std::string& flagSprite) {
    if (!yourNationality) return;
    yourNationality->SetSprite(flagSprite);
    yourNationality->gameObject().SetActive(true);
}

// Rows for content: the player's row carries the player's current name and flag.
void LeaderBoardHudManager::MakeRows(engine::GameObject& area, const std::vector<UserInfo>& items,
                                     int firstRank, std::vector<engine::Ref<engine::GameObject>>& made) {
    for (size_t i = 0; i < items.size(); ++i) {
        // A record without a place of its own is counted on from firstRank: with firstRank 51, the
        // third record gets 53.
        const UserInfo& row = items[i];
        // A record left out of the list does not move the places of those after it.
        const int place = row.place > 0 ? row.place : firstRank + static_cast<int>(i);
        engine::GameObject* object = engine::GameObject::Instantiate(rowTemplate, &area);
        object->SetName("Row" + std::to_string(place));
        // Stored before the controller is looked up, so that the vector holds each object made
        // here, even one that cannot be filled.
        made.emplace_back(object);
        auto* controller = object->GetComponent<SingleRankController>();
        if (!controller) continue;
        const bool you = IsPlayersRow(row);
        if (you) ReportOwnPicture(row);
        // Being marked as the player's row does not depend on the flag. When the flag number is
        // not usable, the row is still marked but keeps the name and location of the record.
        const bool ownFlag = you && ShowsOwnFlag();
        controller->SetInfo(place, ownFlag ? UserManager::userName : row.user_name, row.total_coin_quantity,
                            row.avatar, you, false, ownFlag ? OwnCountry() : row.location);
    }
}

// The records are taken by value, so the coroutine owns them and does not depend on the caller's
// list staying alive.
engine::Routine LeaderBoardHudManager::FillLeaderboard(std::vector<UserInfo> items) {
    ClearRows(content.get(), leaderboardItems);
    engine::SetShown(content.get(), true);
    FitPinLines();
    if (RankManager::ins) RankManager::ins->leaderBoard = items;
    // Only the first fill brings up the pinned copy by itself, so a later refresh does not undo
    // what SetVisibleRankitem has decided. isLBFilled must therefore be set after this test.
    if (!isLBFilled && !Shows(tempBackGround.get())) engine::SetShown(yourItem.get(), true);
    isLBFilled = true;
    if (content) MakeRows(*content, items, 1, leaderboardItems);
    // A stored rank beyond 100 moves the pinned copies to their lower position. "-1" stands for no
    // stored rank.
    if (RankManager::StoredRank() != "-1" && RankManager::StoredRankNumber() > 100)
        SetVisibleRankitem(true, false);
    leaderboardItemsInstantiated = true;
    SetYouRankItem(TotalCoinText());
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    engine::SetShown(tempBackGround.get(), false);
    co_return;
}

engine::Routine LeaderBoardHudManager::FillLeaderboardMyRank(std::vector<UserInfo> items, int firstRank) {
    processingMyRank = true;
    FitPinLines();
    // The flag tells whether an earlier my-rank fill has left rows. On the first such fill nothing
    // is cleared, and the new rows are added after those already in the content area.
    if (leaderboardItemsMyRankInstantiated) {
        leaderboardItemsMyRankInstantiated = false;
        ClearRows(content.get(), leaderboardItemsMyRank);
    }
    if (RankManager::ins) RankManager::ins->leaderBoardMyRank = items;
    // isLBFilledMyRank is raised only near the end, so this test and the one for the scroll view
    // below both still see a first fill. Later fills leave the scroll view's content as it is.
    if (!isLBFilledMyRank && HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    if (content) MakeRows(*content, items, firstRank, leaderboardItemsMyRank);
    if (Shows(content.get()) && !isLBFilledMyRank && leaderboardScrollView)
        if (auto* scroll = leaderboardScrollView->GetComponent<engine::ScrollRect>())
            scroll->SetContent(content->GetComponent<engine::RectTransform>());
    leaderboardItemsMyRankInstantiated = true;
    SetYouRankItem(TotalCoinText());
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    engine::SetShown(tempBackGround.get(), false);
    isLBFilledMyRank = true;
    processingMyRank = false;
    co_return;
}

// Fills the period list's own area. Unlike the other fills it stores nothing in RankManager and
// leaves the summary row alone.
engine::Routine LeaderBoardHudManager::FillTourRewardLeaderboard(std::vector<UserInfo> items, int firstRank) {
    FitPinLines();
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (hub) hub->OpenLoadingPage(false);
    if (WeeklyItemsInstantiated) {
        WeeklyItemsInstantiated = false;
        ClearRows(WeeklyRewardContent.get(), WeeklyRewardItems);
    }
    // The area is part of the loop condition, so without it no row is made, yet the steps after
    // the loop still close the loading page and take the cover away.
    for (size_t i = 0; i < items.size() && WeeklyRewardContent; ++i) {
        const UserInfo& row = items[i];
        const int place = row.place > 0 ? row.place : firstRank + static_cast<int>(i);
        engine::GameObject* object = engine::GameObject::Instantiate(rowTemplate, WeeklyRewardContent.get());
        object->SetName("Row" + std::to_string(place));
        WeeklyRewardItems.emplace_back(object);
        auto* controller = object->GetComponent<SingleRankController>();
        if (!controller) continue;
        if (IsPlayersRow(row)) ReportOwnPicture(row);
        // Stricter than MakeRows: here the player's row is marked as such only when the own flag
        // can be shown too. Otherwise it is drawn as an ordinary row from the record.
        const bool you = IsPlayersRow(row) && ShowsOwnFlag();
        if (!you) {
            controller->SetInfo(place, row.user_name, row.total_coin_quantity, row.avatar, false, false,
                                row.location);
            continue;
        }
        controller->SetInfo(place, UserManager::userName, row.total_coin_quantity, row.avatar, true, false,
                            OwnCountry());
        if (yourItemWeekly)
            if (auto* pinned = yourItemWeekly->GetComponent<SingleRankController>())
                pinned->SetInfo(place, row.user_name, row.total_coin_quantity, row.avatar, true, false,
                                row.location);
        // UserManager::ins needs no test here, because ShowsOwnFlag has already required it for
        // this branch.
        if (youPicWeekly) youPicWeekly->SetSprite(UserManager::ins->profileImage);
    }
    WeeklyItemsInstantiated = true;
    if (hub) {
        hub->CloseLoadingPage();
        hub->CloseLoadingAnimation();
    }
    engine::SetShown(WeeklytempBackGround.get(), false);
    co_return;
}

void LeaderBoardHudManager::SetYouRankItem(const std::string& totalCoin) {
    // The rank comes from the stored value and not from the rows just drawn, so the summary is
    // right even when the player is not in the list.
    const int rank = RankManager::StoredRankNumber();
    if (youRank) youRank->text = RankText(rank);
    if (youPrice) youPrice->text = totalCoin;
    if (youPic && UserManager::ins) youPic->SetSprite(UserManager::ins->profileImage);
    if (medal) {
        // Ranks 1 to 3 use medals 0 to 2. With fewer than three sprites set, no medal is shown for
        // any rank, which keeps the index below in range.
        const bool medalled = rank >= 1 && rank <= 3 && medals.size() >= 3;
        medal->gameObject().SetActive(medalled);
        if (medalled) medal->SetSprite(medals[static_cast<size_t>(rank - 1)]);
    }
    const int flag = UserManager::ins ? UserManager::ins->flagId : -1;
    // A flag number outside the range leaves the flag image as it was instead of hiding it.
    if (flag >= 0 && flag < kFlagCount && CountryRepository::ins)
        ShowNationality(CountryRepository::ins->GetCountrySprite(OwnCountry()));
}

// Positions change only when showing, so a hidden copy keeps its last place. While an area's cover
// is up, its copy is moved but its visibility is not touched.
void LeaderBoardHudManager::SetVisibleRankitem(bool isVisble, bool isUp) {
    if (isVisble) {
        MoveTo(yourItem.get(), isUp ? upPlayerRankPos : downPlayerRankPos);
        MoveTo(yourItemWeekly.get(), isUp ? upPlayerRankPosWeekly : downPlayerRankPosWeekly);
    }
    if (!Shows(tempBackGround.get())) engine::SetShown(yourItem.get(), isVisble);
    // The period list's copy belongs to that list: over the top list it would cover the player's
    // own summary with a row of no one.
    const bool periodListShown = WeeklyRewardContent && WeeklyRewardContent->activeInHierarchy();
    if (!Shows(WeeklytempBackGround.get()))
        engine::SetShown(yourItemWeekly.get(), isVisble && periodListShown);
}

// Raises both error pages with the same text, whichever list failed, and closes the loading page
// first so that it does not stay over them.
void LeaderBoardHudManager::ShowErrorMessageInsteadOfLeaderBoard(const std::string& errorMessage) {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->CloseLoadingPage();
    engine::SetShown(problemNetPage.get(), true);
    engine::SetShown(problemNetPageTour.get(), true);
    if (errorMessageText) errorMessageText->text = errorMessage;
    if (errorMessageTextForTour) errorMessageTextForTour->text = errorMessage;
}

void LeaderBoardHudManager::showLeaderBoard(const std::string& wichGroup, bool /*FromSuccess*/) {
    const bool central = GameManager::IsMainRace();
    // Decides whether the group may take over the scroll views: the first only while the content
    // area is visible, the second only in the main race, the third at any time.
    const bool target = (wichGroup == "nakama" && Shows(content.get())) ||
                        (wichGroup == "legacy" && central) || wichGroup == "myrank";
    engine::RectTransform* area =
        target && content ? content->GetComponent<engine::RectTransform>() : nullptr;
    // Without an area this scroll view keeps its present content, while the viewport's scroll view
    // below is given null.
    if (leaderboardScrollView)
        if (auto* scroll = leaderboardScrollView->GetComponent<engine::ScrollRect>(); scroll && area)
            scroll->SetContent(area);
    if (contentViewport)
        if (auto* scroll = contentViewport->GetComponent<engine::ScrollRect>()) scroll->SetContent(area);
    engine::SetShown(leaderboardScrollView.get(), true);
    engine::SetShown(problemNetPage.get(), false);
}

void LeaderBoardHudManager::SetRankWindowRankText(int rank) {
    if (RankWindowRankText) RankWindowRankText->text = RankText(rank);
}

void LeaderBoardHudManager::SetDeactiveYourItem() {
    engine::SetShown(yourItem.get(), false);
}

engine::Routine LeaderBoardHudManager::FillLeaderboard(std::vector<UserInfoLegacy> items) {
    engine::RecyclingList* recycling =
        leaderboardScrollView ? leaderboardScrollView->GetComponent<engine::RecyclingList>() : nullptr;
    if (recycling) recycling->SetEnabled(true);
    // Datas has to be replaced before the item count is set, since GetNumberOfCells and FillCell
    // both read it.
    Datas = std::move(items);
    if (recycling) {
        // The callback holds a plain pointer to this manager, so the list must not ask for cells
        // after the manager is gone. It is set before the count so that a provider is there once
        // the list has items.
        recycling->fillCell = [this](engine::GameObject& cell, int index) { FillCell(cell, index); };
        recycling->SetItemCount(GetNumberOfCells());
    }
    engine::SetShown(content.get(), true);
    showLeaderBoard("legacy", false);
    if (RankManager::ins) RankManager::ins->leaderBoardLegacy = Datas;
    co_await engine::NextFrame();
}

// Draws no rows and leaves Datas alone: the records go to RankManager only, and the cells still
// come from the last list given to the recycling fill.
engine::Routine LeaderBoardHudManager::FillLeaderboardLegacy(std::vector<UserInfoLegacy> items,
                                                             const std::string& /*wichGroup*/) {
    engine::SetShown(content.get(), true);
    showLeaderBoard("legacy", false);
    if (RankManager::ins) RankManager::ins->leaderBoardLegacy = std::move(items);
    co_return;
}

// Puts the legacy paging state back to its starting values. Datas and the cells on screen stay as
// they are.
void LeaderBoardHudManager::RestartAndOpenLegacy() {
    leaderboardItemsLegacyInstantiated = false;
    idLegacy = 0;
    nextDone = false;
    backDone = true;
    isFirst = false;
}

void LeaderBoardHudManager::FillCell(engine::GameObject& cell, int index) {
    // An index outside the present list leaves the cell untouched. A valid one is 0-based, so
    // index 0 shows place 1.
    if (index < 0 || index >= GetNumberOfCells()) return;
    const UserInfoLegacy& row = Datas[static_cast<size_t>(index)];
    if (auto* controller = cell.GetComponent<SingleRankController>())
        controller->SetInfo(index + 1, row.user_name, row.total_coin_quantity, row.avatar, false, false,
                            row.location);
}

// The rows as the two list areas hold them, whichever fill drew them.
nlohmann::json LeaderBoardHudManager::DumpState() const {
    // Children without a row controller are skipped, so a list here can be shorter than the area's
    // child count.
    auto rows = [](const engine::GameObject* area) {
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; area && i < area->childCount(); ++i) {
            const auto* controller = area->GetChild(i)->GetComponent<SingleRankController>();
            if (!controller) continue;
            list.push_back({{"place", controller->id ? controller->id->text : ""},
                            {"name", controller->txtUserName ? controller->txtUserName->text : ""},
                            {"coins", controller->coinQuantity ? controller->coinQuantity->text : ""},
                            {"isYou", controller->isYou},
                            {"flag", SpriteShown(controller->country.get())},
                            {"picture", SpriteShown(controller->pic.get())}});
        }
        return list;
    };
    nlohmann::json listAt = nullptr;
    // listAt holds the content's x, its y and its height, or null when there is no rect transform
    // to read.
    if (content)
        if (const auto* rect = content->GetComponent<engine::RectTransform>())
            listAt = {rect->anchoredPosition().x, rect->anchoredPosition().y, rect->size().y};
    // The error text counts only while its page is switched on, so a message left from an earlier
    // failure is not reported.
    return {
        {"listAt", listAt},
        {"isLBFilled", isLBFilled},
        {"isLBFilledMyRank", isLBFilledMyRank},
        {"processingMyRank", processingMyRank},
        {"leaderboardGetTimePeriod", leaderboardGetTimePeriod},
        {"topFillRows", leaderboardItems.size()},
        {"myRankFillRows", leaderboardItemsMyRank.size()},
        {"listRows", rows(content.get())},
        {"periodRows", rows(WeeklyRewardContent.get())},
        {"yourItemShown", yourItem && yourItem->activeSelf()},
        {"youRank", youRank ? youRank->text : ""},
        {"yourNationality", SpriteShown(yourNationality.get())},
        {"youPic", SpriteShown(youPic.get())},
        {"youPrice", youPrice ? youPrice->text : ""},
        {"hudRank", HudRank ? HudRank->text : ""},
        {"errorMessage",
         errorMessageText && problemNetPage && problemNetPage->activeSelf() ? errorMessageText->text : ""}};
}
