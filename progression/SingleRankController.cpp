/*
 * Fills one leaderboard row and, frame by frame, steers the pinned copy of the player's own row.
 * SetInfo writes the texts and pictures, then lets ShowPrize and Colour work from the place, and
 * last lays the player's own look over the result. Update runs Pin, which reads the board's lists,
 * the covering windows and the row's height on the screen. Pin and UseCD share the hold time cd in
 * HudEvenetHandler: Pin sets it while the lists are closed, and UseCD waits it out and clears it.
 */
#include "progression/SingleRankController.h"

#include <algorithm>
#include <cstdlib>

#include "backend/ServerApi.h"
#include "engine/core/Screen.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "foundations/CommonFunctions.h"
#include "progression/AchievementManager.h"
#include "progression/CountryRepository.h"
#include "progression/LeaderBoardHudManager.h"
#include "progression/ProfileGalleryManager.h"
#include "progression/UserManager.h"
#include "session/GameManager.h"
#include "ui/HudEvenetHandler.h"

namespace {

bool Shows(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// The byte where the UTF-8 text's character number `count` starts (its size when shorter).
size_t CharacterOffset(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a cut never
        // splits one. In "éa" character 1 starts at byte 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == count) return i;
        ++chars;
    }
    return text.size();
}

size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string SingleRankController::ShownName(const std::string& name) {
    // The limit counts characters, not bytes. A name of 14 stays whole; one of 15 becomes its
    // first 13 and "..", 15 signs in all.
    if (CharacterCount(name) <= kNameLimit) return name;
    return name.substr(0, CharacterOffset(name, kNameLimit - 1)) + "..";
}

void SingleRankController::Awake() {
    const float aspect =
        static_cast<float>(engine::Screen::height) / static_cast<float>(std::max(1, engine::Screen::width));
    // Only screens with a height to width ratio from 1.3 up to, but not including, 1.4 get the
    // fixed row size: 2048 by 1536 (1.33) does, 1920 by 1080 (1.78) does not.
    if (aspect < 1.3f || aspect >= 1.4f) return;
    auto* element = gameObject().GetComponent<engine::LayoutElement>();
    if (!element) element = gameObject().AddComponent<engine::LayoutElement>();
    element->minWidth = 1715;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetSizeDelta({1715, 200});
}

void SingleRankController::SetInfo(int _id, const std::string& _userName, const std::string& _coinQuantity,
                                   const std::string& picture, bool you, bool /*isEvent*/,
                                   const std::string& location) {
    isYou = you;
    if (isYou) AchievementManager::CheckLeaderboardRankingAchievement(_id);
    if (id) id->text = std::to_string(_id);
    const bool central = GameManager::IsMainRace();
    if (txtUserName) txtUserName->text = central ? ShownName(_userName) : _userName;
    if (coinQuantity) {
        char* end = nullptr;
        const double coins = std::strtod(_coinQuantity.c_str(), &end);
        const bool parsed = !_coinQuantity.empty() && end == _coinQuantity.c_str() + _coinQuantity.size();
        coinQuantity->text = parsed ? CommonFunctions::GetShowableCoinWithUnit(coins) : "???";
    }
    if (country && CountryRepository::ins) {
        country->SetSprite(CountryRepository::ins->GetCountrySprite(location));
        country->gameObject().SetActive(true);
    }
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (medal) {
        // Places 1 to 3 take medals 0 to 2. Asking for three medals up front keeps the index in
        // range for each of them.
        const bool medalled = _id >= 1 && _id <= 3 && board && board->medals.size() >= 3;
        medal->gameObject().SetActive(medalled);
        if (medalled) medal->SetSprite(board->medals[static_cast<size_t>(_id - 1)]);
    }
    ShowPrize(_id);
    Colour(_id);
    // Must come after the name and Colour above, since it replaces the striped top colours and the
    // shown name.
    if (isYou) {
        for (auto [image, colour] :
             {std::pair{topBackground.get(), kYouTop}, std::pair{topBackgroundBack.get(), kYouTopBack},
              std::pair{coinBackground.get(), kYouCoin}, std::pair{coinBackgroundBack.get(), kYouCoinBack}})
            if (image) image->color = colour;
        if (id) id->color = kYouText;
        if (txtUserName) {
            txtUserName->color = kYouText;
            txtUserName->text = "You";
        }
        if (pic && UserManager::ins) pic->SetSprite(UserManager::ins->profileImage);
        // The player's picture comes from UserManager, so the gallery choice below is for other
        // players only.
        return;
    }
    ProfileGalleryManager* gallery = ProfileGalleryManager::ins;
    if (picture.empty() || !pic || !gallery || gallery->profiles.empty()) return;
    const long n = std::strtol(picture.c_str(), nullptr, 10);
    const long last = static_cast<long>(gallery->profiles.size()) - 1;
    // Picture numbers start at 1: "3" takes profile 2. A text that is no number reads as 0 and is
    // clamped to the first profile; a number past the end takes the last.
    pic->SetSprite(gallery->profiles[static_cast<size_t>(std::clamp(n - 1, 0L, last))]);
}

// Only the thunder race pays prizes by place, from the event's list.
void SingleRankController::ShowPrize(int place) {
    if (GameManager::enumRaceType != ENUM_raceType::thunder) return;
    const std::vector<int>* prizes = ServerApi::ins ? &ServerApi::ins->PrizeList : nullptr;
    // Place 1 is paid from element 0. A place below 1 or past the list's end clears the prize text
    // and hides the diamond.
    const bool paid = prizes && place >= 1 && static_cast<size_t>(place) <= prizes->size();
    if (prizeText) prizeText->text = paid ? std::to_string((*prizes)[static_cast<size_t>(place - 1)]) : "";
    if (Diamond_prize) Diamond_prize->gameObject().SetActive(paid);
}

void SingleRankController::Colour(int place) {
    const bool odd = place % 2 != 0;
    if (topBackground) topBackground->color = odd ? kOddTop : kEvenTop;
    if (topBackgroundBack) topBackgroundBack->color = odd ? kOddTopBack : kEvenTopBack;
}

engine::Routine SingleRankController::UseCD() {
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    if (board && board->yourItem) board->yourItem->SetActive(false);
    // The wait is read once here, so a later change of cd does not alter a wait already begun.
    // Clearing cd afterwards is what lets Pin go on to place the copy.
    const double hold = HudEvenetHandler::ins ? HudEvenetHandler::ins->cd : 0;
    co_await engine::WaitForSeconds(hold);
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->cd = 0;
}

void SingleRankController::Update() {
    Pin();
}

void SingleRankController::Pin() {
    LeaderBoardHudManager* board = LeaderBoardHudManager::ins;
    HudEvenetHandler* hub = HudEvenetHandler::ins;
    if (!board || !hub) return;
    auto hideYours = [board] {
        if (board->yourItem) board->yourItem->SetActive(false);
    };
    const bool contentOn = board->content && board->content->activeSelf();
    // With both lists closed the hold is set again on each pass, so the next opening starts with
    // the pinned copy hidden for that time. This and the next two tests come before the isYou
    // test, so other players' rows carry them out too.
    if (!contentOn && !Shows(board->WeeklyRewardContent.get())) {
        hub->cd = LeaderBoardHudManager::kPinHoldSeconds;
        hideYours();
        return;
    }
    if ((contentOn && board->content->childCount() == 0) ||
        (Shows(board->WeeklyRewardContent.get()) && board->WeeklyRewardContent->childCount() == 0)) {
        hideYours();
        return;
    }
    if (Shows(board->tempBackGround.get()) || Shows(board->WeeklytempBackGround.get()) ||
        Shows(hub->LoadingWindow.get())) {
        board->SetVisibleRankitem(false, false);
        return;
    }
    // From here on the row's own position decides, which only the player's row may do.
    if (!isYou) return;
    if (hub->cd > 0) {
        StartCoroutine(UseCD());
        return;
    }
    const auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float y = rect->position().y;
    const float height = static_cast<float>(engine::Screen::height);
    // The upper bound is a share of the screen height: at 1920 with a maxAnchor of 1.2 it is 1600.
    // At or above it the call is (true, true), at or below scrollMinAnchor (true, false), and
    // between them, where the row itself is in view, (false, false).
    if (y >= height / board->maxAnchor) {
        board->SetVisibleRankitem(true, true);
    } else {
        board->SetVisibleRankitem(y <= board->scrollMinAnchor, false);
    }
}
