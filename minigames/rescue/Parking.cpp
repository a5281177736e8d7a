/*
 * Runs one level of the rescue game from its settings to its end. Init turns the config into a
 * visible layout, tool, bar and top display, and filling the slots then prepares the board.
 * ChangeGameState is the gate for starting, losing and winning: its Enter methods switch touch,
 * clock, hint hand, windows and scenes together. The slot list is the shared state that the touch,
 * hint, indicator and tutorial methods walk, so it must be filled before they have an effect. A
 * win is paid before its scene plays.
 */
#include "minigames/rescue/Parking.h"

#include <cmath>
#include <string>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "minigames/quiz/VuraDezMiniGameManager.h"
#include "minigames/rescue/Box.h"
#include "minigames/rescue/ButtonHandle.h"
#include "minigames/rescue/Exp.h"
#include "minigames/rescue/Map.h"
#include "minigames/rescue/MergeItem.h"
#include "minigames/rescue/MiniGameManager.h"
#include "minigames/rescue/MiniSave.h"
#include "minigames/rescue/ParkingItem.h"
#include "minigames/rescue/PopUps.h"
#include "minigames/rescue/SoundPlayer.h"
#include "minigames/rescue/SpineCharacter.h"
#include "minigames/rescue/Timer.h"
#include "minigames/rescue/Tutorial.h"
#include "minigames/rescue/XpEffect.h"
#include "services/AppLovinAds.h"
#include "services/FirebaseAnalytics.h"
#include "session/DiamondManager.h"
#include "store/NewOneTimeOfferManager.h"
#include "ui/GameHudController.h"

using MiniMergeGame::Scripts::MiniSave;

namespace {

engine::StaticReset reset([] {
    Parking::Instance = nullptr;
    Parking::boxGenerated = 0;
});

constexpr int kMainScene = 1;
constexpr int kStartScene = 0;
constexpr int kStartTip = 0;

const char* StateText(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Running:
            return "Running";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Win:
            return "Win";
        case GameState::waiting:
            return "waiting";
    }
    return "?";
}

void SaveDiamonds() {
    if (DiamondManager::ins) DiamondManager::ins->SaveDiamondQuantity();
}

}  // namespace

// ---------------------------------------------------------------- creation and settings

void Parking::Awake() {
    // The stored developer values must be in config before Init reads them. SetDevOptions runs
    // Init itself, so with isDev set the first instance runs it twice; the second run rebuilds the
    // same choices from the same config.
    if (isDev) SetDevOptions();
    if (!engine::ClaimFirstInstance(Instance, this)) return;
    Init();
}

void Parking::OnDestroy() {
    CancelHandTip();
    engine::ReleaseInstance(Instance, this);
}

void Parking::Start() {
    if (SoundPlayer::instance) SoundPlayer::instance->PlayBackgroundMusic(false);
    // With a map start the slots stay unfilled and the state stays None until ContinuePlaying
    // fills them and enters Running.
    if (useMapForStart) return;
    CollectAndFillSlots();
    ChangeGameState(GameState::Running);
}

void Parking::SetDevOptions() {
    // The arguments are matched by position and many are plain integers, so two swapped values
    // would still compile. Keep the order in step with MiniConfig's constructor.
    config = MiniConfig(
        static_cast<MiniGameType>(MiniSave::GameType()),
        static_cast<MiniGameWeatherType>(MiniSave::GameWeatherType()), 0, MiniSave::ParkingDimensionIndex(),
        MiniSave::GameDuration(), MiniSave::RequiredXp(), MiniSave::TimerPerBoxDrop(),
        MiniSave::BombPerBoxDrop(), MiniSave::TrapPerBoxDrop(), MiniSave::XpPerBoxDrop(),
        MiniSave::XpTrapPerBoxDrop(), static_cast<float>(MiniSave::TimerBoxDuration()),
        static_cast<float>(MiniSave::BombBoxDuration()), static_cast<float>(MiniSave::TrapBoxDuration()),
        static_cast<float>(MiniSave::XpBoxDuration()), static_cast<float>(MiniSave::XpTrapBoxDuration()),
        {MiniSave::Level1Chance(), MiniSave::Level2Chance(), MiniSave::Level3Chance(),
         MiniSave::Level4Chance()},
        50, 20);
    Init();
}

void Parking::SetGameInfo(const MiniConfig& miniConfig) {
    config = miniConfig;
    Init();
}

void Parking::FindParts() {
    // Each part is looked up only while its reference is empty, so repeated Init calls keep the
    // parts already found. Any of them may still be missing afterwards, which is why their users
    // test them first.
    if (!_timer) _timer = engine::GameObject::FindObjectOfType<Timer>(true);
    if (!_popUps) _popUps = engine::GameObject::FindObjectOfType<PopUps>(true);
    if (!_exp) _exp = engine::GameObject::FindObjectOfType<Exp>(true);
    if (!_spineCharacter) _spineCharacter = engine::GameObject::FindObjectOfType<SpineCharacter>(true);
    if (_spineCharacter && !_rectParentCharacter)
        if (engine::GameObject* parent = _spineCharacter->gameObject().parent())
            _rectParentCharacter = parent->GetComponent<engine::RectTransform>();
    _posParentCharacter = {0, 490};
}

// Settings that no board can play (a developer's value, a broken record) would fail on the way;
// the default level takes their place under their own number.
void Parking::Init() {
    const std::string problem = config.Problem(static_cast<int>(parkingDimensions.size()));
    if (!problem.empty()) {
        engine::Debug::LogError("Rescue level settings replaced: " + problem);
        // The failed level keeps its number so that progress, events and the payout still count
        // for it, while an index outside the level range, such as -1, becomes 0.
        const int ownIndex =
            config.levelIndex >= 0 && config.levelIndex < MiniConfig::kLevelCount ? config.levelIndex : 0;
        config = defaultConfig;
        config.levelIndex = ownIndex;
        // The default can fail too, for instance when it names a layout this board does not have.
        // The built-in gentle settings are then used without another check.
        if (!config.Problem(static_cast<int>(parkingDimensions.size())).empty()) {
            config = MiniConfig::Gentle();
            config.levelIndex = ownIndex;
        }
    }
    boxGenerated = 0;
    // Everything is switched off before one layout and one tool are switched on, so a second Init
    // with other settings leaves nothing of the earlier choice showing.
    for (auto& layout : parkingDimensions)
        if (layout) layout->SetActive(false);
    for (auto& tool : rescueTools)
        if (tool) tool->SetActive(false);
    // A negative type turns into a huge unsigned number and fails the size test below, just like
    // one that is too large. The tool reference is then empty and no tool is shown.
    const size_t type = static_cast<size_t>(config.miniGameType);
    _tool = type < rescueTools.size() ? rescueTools[type] : engine::Ref<engine::GameObject>{};
    if (_tool) _tool->SetActive(true);
    const size_t layout = static_cast<size_t>(config.parkingDimensionIndex);
    if (layout < parkingDimensions.size() && parkingDimensions[layout])
        parkingDimensions[layout]->SetActive(true);
    engine::Debug::Log("Parking Dimension " + std::to_string(config.parkingDimensionIndex));
    maxLevel = static_cast<int>(spriteItems.size());
    // The parts must be found before the next two calls, or the first Init would skip the top
    // display and the bar's maximum.
    FindParts();
    if (_popUps) _popUps->SetTop(config.miniGameType, config.miniGameWeatherType);
    if (_exp) _exp->SetMaxProgress(config.maxProgressRequired);
}

// ---------------------------------------------------------------- playing a level

void Parking::CollectAndFillSlots() {
    // ContinuePlaying comes through here again on every replay; without the clear, each slot would
    // be listed twice and handled twice by every loop over the list.
    _parkingItemList.clear();
    for (ParkingItem* slot : gameObject().GetComponentsInChildren<ParkingItem>(false)) {
        _parkingItemList.emplace_back(slot);
        slot->GenerateRandomItem(mergeItem, false);
    }
}

void Parking::ContinuePlaying() {
    MiniSave::CurrentLevelPlayTimes(MiniSave::CurrentLevelPlayTimes() + 1);
    FirebaseAnalytics::LogEvent("Mini_Play_Lv_" + std::to_string(config.levelIndex + 1));
    highestMergeItemLevel = 0;
    // A won level's scenes that are still to come belong to the run that ended.
    CancelInvoke("WinThrow");
    CancelInvoke("ToolRescueAction");
    // Passing through None is what makes a restart work: ChangeGameState ignores a change to the
    // current state, so a restart from Running would otherwise skip EnterRunning and leave the
    // clock unstarted.
    ChangeGameState(GameState::None);
    boxGenerated = 0;
    if (_timer) _timer->StopTimer();
    if (_exp) _exp->Reset();
    // The old items are removed through the old list, so this and the loop below must come before
    // CollectAndFillSlots replaces it.
    CancelHandTip();
    for (auto& slot : _parkingItemList)
        if (slot) slot->DestroyItemInParking();
    CollectAndFillSlots();
    ChangeGameState(GameState::Running);
}

// Asking for the current state does nothing, so the entry steps and their events do not repeat. A
// finished level cannot flip either: once Win is set, a late GameOver returns before anything is
// saved, logged or shown, and the same holds the other way round. Only passing through another
// state, as ContinuePlaying does with None, opens the way to a new result.
void Parking::ChangeGameState(GameState state) {
    const GameState current = _currentGameState;
    if (state == current) return;
    if ((current == GameState::GameOver && state == GameState::Win) ||
        (current == GameState::Win && state == GameState::GameOver))
        return;
    SaveDiamonds();
    switch (state) {
        case GameState::None:
            _currentGameState = GameState::None;
            break;
        case GameState::Running:
            EnterRunning();
            break;
        case GameState::GameOver:
            EnterGameOver();
            break;
        case GameState::Win:
            EnterWin();
            break;
        case GameState::waiting:
            break;
    }
}

void Parking::EnterRunning() {
    // The tool is reset before the entry scene starts, and the state is set before the windows,
    // clock and tutorial are called, so code that asks for the state from there already sees
    // Running.
    ResetTool();
    _currentGameState = GameState::Running;
    if (ButtonHandle::ins) {
        ButtonHandle::ins->CloseExtraTimePopup();
        ButtonHandle::ins->ClosePurchaseExtraTimePopup();
    }
    ScheduleHandTip();
    EnableTouchItems(true, false);
    if (_timer) _timer->StartTimer(static_cast<float>(config.duration));
    EntryScene();
    if (_popUps) {
        _popUps->ToggleGameOver(false);
        _popUps->ToggleWin(false, true);
    }
    // The tutorial comes last because a pause it asked for earlier would be undone by the touch
    // and clock calls above.
    if (Tutorial::instance) Tutorial::instance->TutorialConditions({kStartTip}, {});
}

void Parking::EnterGameOver() {
    _currentGameState = GameState::GameOver;
    if (_popUps) _popUps->ToggleLeave(false);
    FirebaseAnalytics::LogEvent("Mini_Lose_Lv_" + std::to_string(config.levelIndex + 1));
    CancelHandTip();
    EnableTouchItems(false, false);
    LossScene();
}

void Parking::EnterWin() {
    _currentGameState = GameState::Win;
    if (_popUps) _popUps->ToggleLeave(false);
    FirebaseAnalytics::LogEvent("Mini_Win_Lv_" + std::to_string(config.levelIndex + 1));
    CancelHandTip();
    EnableTouchItems(false, false);
    if (_timer) _timer->StopTimer();
    // Paying comes before the throw because it also records whether diamonds were due, which the
    // later rescue scene needs.
    PayWin();
    WinThrow();
}

// Stored the moment the level is won: leaving during the throw keeps the win, and the claim
// and the diamonds reach the file together.
void Parking::PayWin() {
    engine::PrefsBatch together;
    const int level = config.levelIndex;
    // Read before the claim below uses it up, and kept in a member because the scene that shows
    // the result runs later.
    _winCanClaim = MiniSave::CanClaimReward(level);
    // Progress rises by one step at most, and only from the frontier or beyond: with a highest
    // level of 5, winning level 5 makes it 6, while replaying level 3 leaves it at 5.
    if (level >= MiniSave::HighestLevel()) MiniSave::HighestLevel(MiniSave::HighestLevel() + 1);
    if (_winCanClaim) {
        MiniSave::ClaimLevelReward(level);
        DiamondManager::GiveRewardMiniGame(PopUps::WinReward(config));
    }
}

void Parking::ToolRescueAction() {
    // Passes on what the win found. Asking MiniSave again here would be too late, since PayWin has
    // already claimed the level.
    RescueScene(_winCanClaim);
}

// ---------------------------------------------------------------- frame, hint hand, back key

void Parking::Update() {
    // Outside a running level, during a tutorial or while an extra-time popup is open, presses
    // neither hide nor reschedule the hand, and the back key is ignored.
    if (!Running() || Tutorial::isInTutorial || BoardHeld()) return;
    // A press hides the hand and drops the pending hint; only the release starts a new wait, so no
    // hint appears in the middle of a long drag.
    if (engine::Input::GetMouseButtonDown(0)) CancelHandTip();
    if (engine::Input::GetMouseButtonUp(0)) {
        CancelHandTip();
        ScheduleHandTip();
    }
    // An open map keeps the back key from raising the leave question; a missing map counts as
    // closed.
    if (engine::Input::backKeyDown() && !(map && map->gameObject().activeSelf())) LeaveConfirm();
}

void Parking::ScheduleHandTip() {
    // Dropping the earlier call keeps a single hint pending and restarts the wait: releases at 0
    // and 2 seconds bring the hand at 5 seconds, not at 3.
    CancelInvoke("CheckParkingForHandTip");
    Invoke("CheckParkingForHandTip", kHandTipDelaySeconds, [this] { CheckParkingForHandTip(); });
}

void Parking::CancelHandTip() {
    CancelInvoke("CheckParkingForHandTip");
    // The loop is killed before the hand is moved away, since a running loop would pull it back
    // onto the board. The cancel above works by name, so it also stops the hint that
    // MatchParkingItems schedules.
    if (_sequence) _sequence->Kill();
    _sequence.reset();
    if (hand) hand->transform().SetPosition(kHandAway);
}

bool Parking::HandTipPending() const {
    return IsInvoking("CheckParkingForHandTip");
}

void Parking::CheckParkingForHandTip() {
    if (!hand) return;
    std::vector<ParkingItem*> same;
    for (const auto& slot : _parkingItemList) {
        MergeItem* item = slot ? slot->Item() : nullptr;
        if (!item) continue;
        // The first item found sets the level that the later ones must match. With levels 3, 1, 3
        // the list holds the first and third slots, and the hand moves between those two; fewer
        // than two matches show no hint.
        if (same.empty() || (same.front()->Item() && same.front()->Item()->Level == item->Level))
            same.push_back(slot.get());
    }
    if (same.size() < 2) return;
    if (_sequence) _sequence->Kill();
    const engine::Vector3 from =
        same[0]->holder ? same[0]->holder->transform().position() : engine::Vector3{};
    const engine::Vector3 to = same[1]->holder ? same[1]->holder->transform().position() : engine::Vector3{};
    engine::Transform& handTransform = hand->transform();
    _sequence = engine::Tweens::CreateSequence();
    // Putting the hand back at the start is part of the sequence, so each round begins at the
    // first slot. One round takes 0.2 + 1 + 0.5 = 1.7 seconds, and the loop runs until
    // CancelHandTip or a new hint kills it.
    _sequence->AppendCallback([&handTransform, from] { handTransform.SetPosition(from); });
    _sequence->AppendInterval(0.2);
    _sequence->Append(engine::Tweens::Move(handTransform, to, 1)->SetEase(engine::Ease::Linear));
    _sequence->AppendInterval(0.5);
    _sequence->SetLoops(-1);
    _sequence->SetTarget(hand.get());
}

// ---------------------------------------------------------------- leaving

void Parking::LeaveConfirm() {
    if (!Running() || Tutorial::isInTutorial) return;
    if (_popUps) _popUps->ToggleLeave(true);
    // Only dragging is frozen here, because onlyItems leaves the boxes as they are, and the clock
    // is not stopped. CloseLeaveConfirm passes the same flag so that it gives back exactly what
    // was taken.
    EnableTouchItems(false, true);
}

void Parking::CloseLeaveConfirm() {
    if (_popUps) _popUps->ToggleLeave(false);
    EnableTouchItems(true, true);
}

void Parking::AcceptLeaveConfirm() {
    if (_popUps) _popUps->ToggleLeave(false);
    // Leaving counts as a loss, so it goes through the same event, touch lock and loss scene as
    // running out of play.
    ChangeGameState(GameState::GameOver);
}

void Parking::LeavePlaying() {
    if (AppLovinAds* ads = AppLovinAds::ins) {
        ads->SetIsFulfilled();
        ads->CheckAndShowInterstitialAd(InterstitialAdSource::CaptainAdventure);
        StartCoroutine(ads->RequestMainPageBanner());
    }
    // Diamonds are saved before the scene change. The lines after LoadScene use only statics and
    // no member of this board.
    SaveDiamonds();
    NewOneTimeOfferManager::Reset();
    engine::SceneManager::Get().LoadScene(kMainScene);
    if (VuraDezMiniGameManager::Instance) VuraDezMiniGameManager::Instance->UnMuteUfo();
    MiniGameManager::InMiniMergeGameForRank = false;
}

void Parking::ReturnOnWin() {
    // PayWin has already raised the highest level when this runs. If the highest available is 6, a
    // stored 5 returns to the map, while a stored 6 leaves the game for the main scene.
    if (useMapForStart && MiniSave::HighestLevel() < Map::GetHighestAvailable()) {
        if (_popUps) _popUps->ToggleWin(false, true);
        if (SoundPlayer::instance) SoundPlayer::instance->PlayBackgroundMusic(false);
        ReturnToMap();
        return;
    }
    LeavePlaying();
}

void Parking::ReturnToMap() {
    // The lookup by name runs only while the reference is empty; once found, the window is kept
    // for later returns.
    if (!GameOverPopUp)
        if (engine::GameObject* found = engine::GameObject::Find("GameOverPopUp")) GameOverPopUp = found;
    if (GameOverPopUp && GameOverPopUp->activeSelf()) GameOverPopUp->SetActive(false);
    if (GameHudController::ins) GameHudController::ins->HideTopStatistic();
    if (map) map->MapSetInfo();
    if (_popUps) _popUps->ToggleMap(true);
}

void Parking::ResetScene() {
    engine::SceneManager::Get().LoadScene(kStartScene);
}

// ---------------------------------------------------------------- touch and tutorial pauses

void Parking::EnableTouchItems(bool active, bool onlyItems) {
    // Touch is set on the items and boxes present at this moment, not remembered as a mode, so one
    // created later does not get the setting from this call.
    for (const auto& slot : _parkingItemList) {
        if (!slot) continue;
        if (MergeItem* item = slot->Item()) item->EnableDrag(active);
        if (!onlyItems)
            if (Box* held = slot->HeldBox()) held->EnableTap(active);
    }
}

void Parking::PauseGameOnTutorial() {
    EnableTouchItems(false, false);
    CancelHandTip();
    if (_timer) _timer->StopTimer();
}

void Parking::ResumeGameOnHideTutorial() {
    // The clock is resumed rather than started, because StartTimer in EnterRunning is given the
    // full duration. The hint is not rescheduled here; the next release seen by Update does that.
    if (_timer) _timer->ResumeTimer();
    EnableTouchItems(true, false);
}

bool Parking::BoardHeld() const {
    // Derived from the popups on every call, so there is no separate flag to keep in step. Both
    // "ad" and "free" hold the board.
    return ExtraTimePopupShown() != "none";
}

void Parking::HoldBoard(bool held) {
    // Giving the board back restores touch only; the hint hand waits for the next release before
    // its delay starts again.
    EnableTouchItems(!held, false);
    if (held) CancelHandTip();
}

void Parking::DisableHandOnMergeTutorial() {
    CancelHandTip();
}

engine::Vector3 Parking::MatchParkingItems(int level, int matchItem1, int matchItem2, int matchItem3) {
    const int count = static_cast<int>(_parkingItemList.size());
    // An index outside the list gives null, and each step below then skips that slot instead of
    // failing.
    auto slot = [&](int index) -> ParkingItem* {
        return index >= 0 && index < count ? _parkingItemList[static_cast<size_t>(index)].get() : nullptr;
    };
    ParkingItem* first = slot(matchItem1);
    ParkingItem* second = slot(matchItem2);
    ParkingItem* third = slot(matchItem3);
    // All three slots are emptied before any is filled, so new items do not meet old ones. The
    // outer two then get the requested level, while the middle one gets level 2 whatever was
    // asked.
    for (ParkingItem* each : {first, second, third})
        if (each) each->DestroyItemInParking();
    if (first) first->GenerateSpecificItem(mergeItem, level, false);
    if (second) second->GenerateSpecificItem(mergeItem, 2, false);
    if (third) third->GenerateSpecificItem(mergeItem, level, false);
    // The lock runs before the hint, at 0.1 and 0.2 seconds, so the middle item is already fixed
    // when the hand appears.
    Invoke("LockItem", 0.1, [this] { LockItem(); });
    Invoke("CheckParkingForHandTip", 0.2, [this] { CheckParkingForHandTip(); });
    // The result is the midpoint between the outer holders: x positions of -2 and 4 give 1. If
    // either slot or holder is missing, a default vector is returned instead.
    if (!first || !third || !first->holder || !third->holder) return {};
    return (first->holder->transform().position() + third->holder->transform().position()) * 0.5f;
}

void Parking::LockItem() {
    // The lock goes by list position, not by the indexes given to MatchParkingItems: it holds the
    // second slot's item, and does nothing when that slot is missing or empty.
    if (_parkingItemList.size() < 2 || !_parkingItemList[1]) return;
    if (MergeItem* item = _parkingItemList[1]->Item()) item->EnableDrag(false);
}

// ---------------------------------------------------------------- forwarders

void Parking::ModifyRemainingTime(double deltaSeconds) {
    if (_timer) _timer->ModifyRemainingTime(deltaSeconds);
}

void Parking::MoveParticle(engine::GameObject* particle) {
    if (_timer) _timer->MoveParticle(particle);
}

void Parking::ModifyXp(int xp) {
    if (_exp) _exp->Modify(xp);
}

void Parking::MoveParticleXp(engine::GameObject* particle) {
    if (_exp) _exp->MoveParticle(particle);
}

void Parking::CheckParkingItemsIndicator(const MergeItem& dragged) {
    for (const auto& slot : _parkingItemList)
        if (slot) slot->EnableMergeIndicator(dragged);
}

void Parking::DisableParkingItemsIndicator() {
    for (const auto& slot : _parkingItemList)
        if (slot) slot->DisableMergeIndicator();
}

void Parking::HighestItemShine(bool active) {
    for (const auto& slot : _parkingItemList)
        if (MergeItem* item = slot ? slot->Item() : nullptr) item->Shine(active);
}

void Parking::ShowXpEffect(engine::Vector3 at, const std::string& text, engine::Color color) {
    if (!xpEffect) return;
    engine::GameObject* effect = engine::GameObject::Instantiate(xpEffect, &gameObject());
    effect->transform().SetPosition(at);
    if (auto* info = effect->GetComponent<XpEffect>()) info->SetInfo(text, color);
}

std::optional<engine::SpriteRef> Parking::GetLevelSprite(int level) const {
    // Levels index the sprites from zero, so with 8 sprites the levels 0 to 7 have one, and level
    // 8, equal to maxLevel, gives no value.
    if (level < 0 || level >= static_cast<int>(spriteItems.size())) return std::nullopt;
    return spriteItems[static_cast<size_t>(level)];
}

std::string Parking::ExtraTimePopupShown() const {
    const ButtonHandle* handles = ButtonHandle::ins;
    // The ad popup is tested first and wins if both are open. BoardHeld compares against the exact
    // word "none", so that word must change in both places or in neither.
    if (handles && handles->ExtraTimePopup && handles->ExtraTimePopup->activeInHierarchy()) return "ad";
    if (handles && handles->PurchaseExtraTimePopup && handles->PurchaseExtraTimePopup->activeInHierarchy())
        return "free";
    return "none";
}

nlohmann::json Parking::DumpState() const {
    // Indexed by the box type's number, so the names must follow the enum's order and cover every
    // value; a type without a name would read past the end.
    static const char* const kKinds[] = {"Item", "Timer", "Bomb", "Trap", "Xp", "XpTrap"};
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& slot : _parkingItemList) {
        const MergeItem* item = slot ? slot->Item() : nullptr;
        const Box* held = slot ? slot->HeldBox() : nullptr;
        // Every slot gets an entry, so positions in the dump match the slot list. The item and box
        // keys appear only when the slot holds one, which lets a reader tell an empty slot from a
        // level 0 item.
        nlohmann::json entry = {{"count", slot ? slot->ParkedItemsCount() : 0}};
        if (item) entry["item"] = item->Level;
        if (held) entry["box"] = kKinds[static_cast<int>(held->_boxType)];
        if (held) entry["landed"] = held->_isParked;
        slots.push_back(entry);
    }
    return {{"state", StateText(_currentGameState)},
            {"levelIndex", config.levelIndex},
            {"miniGameType", static_cast<int>(config.miniGameType)},
            {"duration", config.duration},
            {"timeLeft", _timer ? _timer->RemainingSeconds() : 0.0},
            {"_tracker", _timer ? _timer->Tracker() : 0},
            {"extraTimePopup", ExtraTimePopupShown()},
            {"xp", _exp ? _exp->Total() : 0.0f},
            {"goal", config.maxProgressRequired},
            {"slots", slots},
            {"boxGenerated", boxGenerated},
            {"highestMergeItemLevel", highestMergeItemLevel},
            {"handTipPending", HandTipPending()},
            {"winCanClaim", _winCanClaim},
            {"captainHover", Hovering()}};
}
