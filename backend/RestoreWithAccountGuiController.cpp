/*
 * Fills two text columns, the account's cloud values and this device's current ones, and turns the
 * player's pick between them into a call on ServerApi. SetAccountUiItem takes the account values
 * as strings, writes their column and then refreshes the device column, so one call brings both up
 * to date. Either button opens the loading page, sets the SignInChecker preference to 1 and then
 * starts its switch. Text fields and single instances are checked before use, so a missing one
 * skips only its own step.
 */
#include "backend/RestoreWithAccountGuiController.h"

#include <charconv>
#include <cmath>

#include "backend/GooglePlayServiceManager.h"
#include "backend/ServerApi.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/CommonFunctions.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/UplayerPrefs.h"
#include "session/CoinManager.h"
#include "session/DiamondManager.h"
#include "session/LevelManager.h"
#include "ui/HudEvenetHandler.h"

namespace {
engine::StaticReset reset([] { RestoreWithAccountGuiController::ins = nullptr; });

void Write(const engine::Ref<engine::Text>& field, const std::string& text) {
    if (field) field->text = text;
}

// The whole text has to parse: "1500" is formatted, while "12abc", " 12" and an empty string give
// "-". The isfinite test is separate because from_chars accepts "inf" and "nan" as valid doubles.
std::string Amount(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) return "-";
    return CommonFunctions::GetShowableCoinWithUnit(value);
}
}  // namespace

void RestoreWithAccountGuiController::Awake() {
    engine::ClaimFirstInstance(ins, this, engine::DuplicateRule::DestroyComponent);
}

void RestoreWithAccountGuiController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

void RestoreWithAccountGuiController::SetAccountUiItem(const std::string& lvl, const std::string& diamond,
                                                       const std::string& totalCoin,
                                                       const std::string& coin) {
    // The level is shown as received and only an empty one becomes "-"; the three amounts below go
    // through Amount instead.
    Write(levelAccount, "Game lvl=" + (lvl.empty() ? std::string("-") : lvl));
    Write(diamondAccount, "Diamond=" + Amount(diamond));
    Write(totalCoinAccount, "TotalCoin=" + Amount(totalCoin));
    Write(quantityCoinAccount, "Coin=" + Amount(coin));
    LogManager::Log("RestoreUIGoogle SetAccountUiItem: " + lvl + " " + diamond + " " + totalCoin + " " +
                    coin);
    SetDeviceUiItem();
}

void RestoreWithAccountGuiController::SetDeviceUiItem() {
    // The level reads 0 while there is no LevelManager; the other three values come from statics
    // and need no instance.
    const int level = LevelManager::ins ? LevelManager::ins->currentLevel.index : 0;
    const std::string diamonds = CommonFunctions::GetShowableCoinWithUnit(DiamondManager::quantity);
    const std::string total = CommonFunctions::GetShowableCoinWithUnit(CoinManager::GetTotalQuantity());
    const std::string coins = CommonFunctions::GetShowableCoinWithUnit(CoinManager::quantity);
    Write(levelDevice, "Game lvl=" + std::to_string(level));
    Write(diamondDevice, "Diamond=" + diamonds);
    Write(totalCoinDevice, "TotalCoin=" + total);
    Write(quantityCoinDevice, "Coin=" + coins);
    LogManager::Log("RestoreUIGoogle SetDeviceUiItem: " + std::to_string(level) + " " + diamonds + " " +
                    total + " " + coins);
}

void RestoreWithAccountGuiController::RestoreDeviceButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::SignInChecker), 1);
    if (ServerApi::ins) ServerApi::ins->SwitchToDeviceAccountNew();
}

void RestoreWithAccountGuiController::RestoreAccountButton() {
    if (HudEvenetHandler::ins) HudEvenetHandler::ins->OpenLoadingPage(false);
    UplayerPrefs::SetInt(ToString(ENUM_prefsKeys::SignInChecker), 1);
    // Without a sign-in manager the token is empty and the switch still starts with it. The
    // routine is started on ServerApi, so it belongs to that component and not to this page.
    const std::string token =
        GooglePlayServiceManager::ins ? GooglePlayServiceManager::ins->GetTokenId() : "";
    if (ServerApi::ins) ServerApi::ins->StartCoroutine(ServerApi::ins->SwitchToUserAccount(token));
}
