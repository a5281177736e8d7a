// The window hub's account, service and system windows.
#include "ui/HudEvenetHandler.h"

#include "ui/HudEvenetHandlerParts.h"

using namespace hub_parts;

// ---------------------------------------------------------------- account and system windows

void HudEvenetHandler::OpenUserInfoWindow() {
    // The banner is taken down before the profile appears. CloseUserInfoWindow asks for it again,
    // but only for a player whose bannerOfUser is set.
    if (AppLovinAds::ins) AppLovinAds::ins->DestroyMainPageBanner();
    openWindow = true;
    GateClosed();
    SetShown(userInfoWindow, true);
    // The figures are refreshed on every opening, so the window does not show stats from an
    // earlier visit.
    if (CareerHudManager::ins) CareerHudManager::ins->UpdateStatsInfo();
    Click();
}

void HudEvenetHandler::CloseUserInfoWindow() {
    Guarded([&] {
        if (IAP::BannerManager::ins && IAP::BannerManager::ins->bannerOfUser && AppLovinAds::ins)
            StartCoroutine(AppLovinAds::ins->RequestMainPageBanner());
        // The flag drops before the window is touched, so a failure in ShowRequired cannot leave
        // openWindow set. The gate call after the block comes later still and finds the flag
        // already lowered.
        openWindow = false;
        ShowRequired(userInfoWindow, false);
        Click();
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenChangeUsernameWindow() {
    SetShown(changeUsername, true);
    Click();
}

void HudEvenetHandler::CloseChangeUsernameWindow() {
    SetShown(changeUsername, false);
    Click();
}

void HudEvenetHandler::OpenRecoveryRequestWindow() {
    SetShown(RecoveryRequestwindow, true);
    // The email screen is told only after its window has been switched on.
    if (EmailHudManager::ins) EmailHudManager::ins->OnWindowShown();
    LogManager::Log("OpenRecoveryRequestWindow true");
    Click();
}

void HudEvenetHandler::CloseRecoveryRequestWindow() {
    SetShown(RecoveryRequestwindow, false);
    LogManager::Log("OpenRecoveryRequestWindow false");
    Click();
}

void HudEvenetHandler::OpenFlagGallery() {
    SetShown(flagGallery, true);
    Click();
}

void HudEvenetHandler::CloseFlagGallery() {
    SetShown(flagGallery, false);
    Click();
}

void HudEvenetHandler::OpenProfileGallery() {
    SetShown(profileGallery, true);
    Click();
}

void HudEvenetHandler::CloseProfileGallery() {
    SetShown(profileGallery, false);
    Click();
}

void HudEvenetHandler::OpenPlayService() {
    SetShown(playServiceWindow, true);
    Click();
}

void HudEvenetHandler::ClosePlayService() {
    SetShown(playServiceWindow, false);
    Click();
}

void HudEvenetHandler::OpenGameCenter() {
    Click();
    SetShown(GameCenterObject, true);
}

void HudEvenetHandler::CloseGameCenterService() {
    if (!GameManager::IsMainRace()) return;
    SetShown(GameCenterObject, false);
    Click();
}

void HudEvenetHandler::OpenRestoreDataPage() {
    GateClosed();
    SetShown(RestoreDataPage, true);
}

void HudEvenetHandler::CloseRestoreDataPage() {
    SetShown(RestoreDataPage, false);
    // The manager's isOpen is lowered together with the page. OpenRestoreDataPage does not raise
    // it.
    if (RestoreGameDataManager::ins) RestoreGameDataManager::ins->isOpen = false;
}

// Without the page in the scene the player is signed out rather than shown nothing.
void HudEvenetHandler::OpenRestoreAccount() {
    if (!restoreAccount) {
        if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->SignOutForLoadFailed(false);
        return;
    }
    // The gate is touched only once the page is known to exist, so the sign-out path above leaves
    // it as it was.
    GateClosed();
    SetShown(restoreAccount, true);
}

void HudEvenetHandler::CloseRestoreAccount() {
    Guarded([&] { ShowRequired(restoreAccount, false); });
    // This opens the gate with no idle test, unlike the profile and update windows, which close
    // through GateOpenedIfIdle.
    GateOpened();
}

// Both leave the gate open: the prompt sits over the profile, which takes taps.
void HudEvenetHandler::OpenRecoveryAccount() {
    // A failure to show the prompt is logged and swallowed here, so the gate call after the block
    // still runs. Only exceptions derived from std::exception are caught.
    try {
        ShowRequired(AskForRecoveryWindow, true);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("HUD Exeption ") + e.what());
    }
    GateOpened();
}

void HudEvenetHandler::CloseRecoveryAccount() {
    try {
        ShowRequired(AskForRecoveryWindow, false);
    } catch (const std::exception& e) {
        LogManager::Log(std::string("HUD Exeption ") + e.what());
    }
    GateOpened();
}

void HudEvenetHandler::SetUpdateTexts() const {
    if (!forceUpdateWindow) return;
    if (auto* message = forceUpdateWindow->GetComponentInChildren<engine::Text>(true))
        message->text = "There's a new version available. Update your game to enjoy from new features.";
    // The heading is found by position, not by name: the second child of the second child of the
    // window's second child. If a level has fewer than two children, title becomes null and the
    // heading keeps its old text, so reordering the window's children breaks this without an
    // error.
    GameObject* title = forceUpdateWindow.get();
    for (int depth = 0; depth < 3 && title; ++depth)
        title = title->childCount() > 1 ? title->GetChild(1) : nullptr;
    if (title)
        if (auto* text = title->GetComponent<engine::Text>()) text->text = "UPDATE IS AVAILABLE";
}

void HudEvenetHandler::OpenForceUpdateWindow() {
    SetUpdateTexts();
    // The tutorial is hidden while the update window is up. CloseForceUpdateWindow shows it again.
    SetShown(tutorialParent, false);
    ForceUpdateController* update = ForceUpdateController::ins;
    // Only an optional update gets the exit button. In the other states the button is left as it
    // is, which is why closing has to hide it.
    if (ForceUpdateController::versionState == ENUM_versionCode::optional_update) {
        optionalUpdateOpenedOnce = true;
        if (update) SetShown(update->exitButton, true);
        SetUpdateTexts();
    }
    GateClosed();
    SetShown(forceUpdateWindow, true);
}

void HudEvenetHandler::CloseForceUpdateWindow() {
    Guarded([&] {
        ShowRequired(forceUpdateWindow, false);
        ForceUpdateController* update = ForceUpdateController::ins;
        // The button is hidden again here because opening never does it. Otherwise it would still
        // be there if a later update were not optional.
        if (update) SetShown(update->exitButton, false);
        SetShown(tutorialParent, true);
        // After this a new opening skips the optional branch until something sets versionState to
        // optional_update again.
        ForceUpdateController::versionState = ENUM_versionCode::normal_state;
    });
    GateOpenedIfIdle();
}

void HudEvenetHandler::OpenExitWindow() {
    // The exit prompt is refused while the splash page or the consent menu is up. The test comes
    // before the gate is closed, so a refused call leaves nothing to undo.
    const bool splashUp = SplashManager::ins && Up(SplashManager::ins->splashScreenPage);
    if (splashUp || Up(ConsentMenu::staticMenu)) return;
    GateClosed();
    SetShown(exitWindow, true);
}

void HudEvenetHandler::CloseExitWindow() {
    Guarded([&] { ShowRequired(exitWindow, false); });
    GateOpened();
}

void HudEvenetHandler::OpenTimeWarningWindow() {
    // Both flags go up together and CloseTimeWarningWindow lowers both, before it tries to hide
    // the window.
    timeWarningIsOpen = true;
    openWindow = true;
    GateClosed();
    SetShown(TimeWarningWindow, true);
}

void HudEvenetHandler::CloseTimeWarningWindow() {
    openWindow = false;
    timeWarningIsOpen = false;
    Guarded([&] {
        ShowRequired(TimeWarningWindow, false);
        Click();
    });
    GateOpened();
    // Closing this warning ends the game on every path. A flag that was never written reads as -1
    // and, like 0, counts as a first time: it becomes 1, the time is stored and the game quits. A
    // close that finds 1 takes the other branch and erases the saved data.
    const std::string flag = ToString(ENUM_prefsKeys::CheatingFlag);
    if (UplayerPrefs::GetInt(flag, kMissing) <= 0) {
        UplayerPrefs::SetInt(flag, 1);
        // The main race and the event races keep their quit times under separate keys, so the race
        // type has to be read before the time is stored.
        const std::string quitTime = GameManager::IsMainRace()
                                         ? ToString(ENUM_prefsKeys::TimeInSecondWhenQuitting)
                                         : ToString(ENUM_eventPrefsKeys::TimeInSecondWhenQuitting_e);
        // 64 bits: the count passes an int in 2078.
        UplayerPrefs::SetString(quitTime, PrefsNumberText::FormatInt64(TimeManager::CurrentTime_seconds()));
    } else {
        UplayerPrefs::DeleteAll();
        // The erase is written out before quitting, so it does not depend on a later save.
        engine::Preferences::Save();
        // The quit's own save would write the whole state back into the erased store.
        if (GameManager::ins) return GameManager::ins->QuitWithoutSaving();
    }
    // The first warning arrives here, and so does the erase when there is no GameManager to quit
    // through.
    engine::Application::Quit();
}

void HudEvenetHandler::OpenPlayGameWarnning() {
    if (!PlayServicePopup) return;
    PlayServicePopup->SetActive(true);
    // The last sibling is drawn over the others, so the popup is not covered by windows under the
    // same parent.
    PlayServicePopup->SetAsLastSibling();
}

void HudEvenetHandler::BackToTheGame() {
    SetShown(PlayServicePopup, false);
}

engine::Routine HudEvenetHandler::OpenLoginWarning() {
    // The warning is for players with no stored sign-in choice. Any stored value other than -1
    // stops it, including 0.
    if (Up(LoginWarning) ||
        UplayerPrefs::GetInt(ToString(ENUM_prefsKeys::PlayServiceSignIn), kMissing) != kMissing)
        co_return;
    // The wait that follows tests once a frame and has no time limit, so the warning appears only
    // when nothing listed in SomethingToFinishFirst is up.
    LogManager::Log("Sytem is wait and its ready to start 1");
    while (SomethingToFinishFirst()) co_await engine::WaitForEndOfFrame();
    // The save comes before the log line, so the quantity logged is read after the current state
    // was written.
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    LogManager::Log("Diamond quantity is " +
                    UplayerPrefs::GetString(ToString(ENUM_prefsKeys::DiamondQuantity), "-1"));
    LogManager::Log("Sytem is wait and its ready to start 2");
    SetShown(LoginWarning, true);
}

// The congratulation page, any tour element or the event reward is still up.
bool HudEvenetHandler::SomethingToFinishFirst() const {
    if (CongratulatonManeger::ins && Up(CongratulatonManeger::ins->congratulatonPage)) return true;
    if (const TourElementHandler* tour = TourElementHandler::ins) {
        // The first three tour parts are components, so their game objects are taken; the other
        // two are game objects already. A missing part stays null and is skipped, and a part under
        // a hidden parent does not count as up.
        const GameObject* hand = tour->handObject ? &tour->handObject->gameObject() : nullptr;
        const GameObject* dark = tour->darkPanel ? &tour->darkPanel->gameObject() : nullptr;
        const GameObject* text = tour->justinText ? &tour->justinText->gameObject() : nullptr;
        const GameObject* pack = tour->driverPack.get();
        const GameObject* blocker = tour->blocker.get();
        for (const GameObject* part : {hand, dark, text, pack, blocker})
            if (part && part->activeInHierarchy()) return true;
    }
    return Up(eventRewardWindow);
}

void HudEvenetHandler::CloseLoginWarning() {
    SetShown(LoginWarning, false);
}

void HudEvenetHandler::LoginFromWarning() {
    // The flag is raised before the login starts, so code that runs during the login can already
    // read it.
    isFromLoginWarning = true;
    // The login runs as the service manager's coroutine, not the hub's, so it is tied to that
    // object.
    if (GooglePlayServiceManager::ins)
        GooglePlayServiceManager::ins->StartCoroutine(GooglePlayServiceManager::ins->HandleLogin());
    SetShown(LoginWarning, false);
    if (GooglePlayServiceManager::ins) GooglePlayServiceManager::ins->OnConnectClick(true);
}

engine::Routine HudEvenetHandler::SignInGameCenterInLoginWarning() {
    // The loading window goes up before any check. Each way out of the routine must take it down
    // again, as the early return and the last line do.
    SetShown(LoadingWindow, true);
    GameCenterServiceManager* gameCenter = GameCenterServiceManager::ins;
    if (gameCenter && gameCenter->GetConnectionState()) {
        SetShown(LoadingWindow, false);
        if (GameHudController::ins) GameHudController::ins->ShowMsg("Already Signed in!");
        co_return;
    }
    if (GameManager::ins) GameManager::ins->SaveToPrefab();
    // The answer starts as offline, so a missing WebRequest ends in the connection message and not
    // in a sign-in.
    bool online = false;
    if (WebRequest::ins) {
        // The callback writes to a local through a reference. That works because the local lives
        // in the coroutine's frame while the check is awaited; the callback must not be kept and
        // called after the routine has ended.
        WebRequest::StatusCallback onAnswer = [&online](bool status) { online = status; };
        co_await WebRequest::ins->CheckInternet(onAnswer, false);
    }
    if (!online && GameHudController::ins) GameHudController::ins->ShowMsg("Please check your connection!");
    // The service is looked up again because the wait may have outlasted the pointer taken at the
    // top.
    if (online && GameCenterServiceManager::ins) GameCenterServiceManager::ins->OnConnectClick();
    SetShown(LoadingWindow, false);
}

void HudEvenetHandler::OpenPlayGameCenture() {
    try {
        // With no launch intent for the package the app cannot be started, so the player gets a
        // message. Exceptions from the bridge calls end in the log.
        if (!platform::AndroidBridge::HasLaunchIntent(kPlayGamesPackage)) {
            if (GameHudController::ins) GameHudController::ins->ShowMsg("Please Intall PlayGameCenture!");
            LogManager::Warning("Google Play Games app not installed on this device.");
            return;
        }
        platform::AndroidBridge::StartLaunchIntent(kPlayGamesPackage);
        LogManager::Log("Launching Google Play Games app...");
    } catch (const std::exception& e) {
        LogManager::Error(std::string("Failed to open Play Games app: ") + e.what());
    }
}
