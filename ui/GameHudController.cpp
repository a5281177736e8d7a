/*
 * Writes the strings it is given into the top bar's fields and switches its objects on and off,
 * skipping parts that are not wired. The coin display and the level bar take turns, and the hide
 * and show calls act on TopStatistic alone, so the last choice survives them. The message strip's
 * own active flag is the lock that ShowMsg tests and the timed hide releases.
 */
#include "ui/GameHudController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObjectShown.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "foundations/PrefsNumberText.h"
#include "progression/UserManager.h"

namespace {

engine::StaticReset reset([] { GameHudController::ins = nullptr; });

bool ActiveSelf(const engine::Ref<engine::GameObject>& object) {
    // This is the object's own flag, not its parents': a part can dump as true while a hidden
    // parent keeps it off the screen.
    return object && object->activeSelf();
}

void Write(const engine::Ref<engine::Text>& field, const std::string& text) {
    if (field) field->text = text;
}

nlohmann::json Shown(const engine::Ref<engine::Text>& field) {
    // A null marks an unwired field, which an empty string could not tell apart from a blank text.
    return field ? nlohmann::json(field->text) : nlohmann::json(nullptr);
}

// A double becomes a 128-bit decimal with 15 significant digits; the quotient of two such
// decimals is then taken to single precision.
long double AsDecimal(double value) {
    // The longest finite result, such as -1.23456789012345e+308, takes 22 characters and the
    // terminator. Rounding turns 0.1 + 0.2, held as 0.30000000000000004, into
    // 3.00000000000000e-01.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    return std::strtold(buffer, nullptr);
}

}  // namespace

void GameHudController::Awake() {
    engine::ClaimFirstInstance(ins, this);
}

void GameHudController::OnDestroy() {
    engine::ReleaseInstance(ins, this);
}

nlohmann::json GameHudController::DumpState() const {
    return {{"coinText", Shown(coinText)},
            {"topCoinText", Shown(topCoinText)},
            {"levelText", Shown(levelText)},
            {"xpSlider", xpSlider ? nlohmann::json(xpSlider->value()) : nlohmann::json(nullptr)},
            {"coinEstimation", Shown(coinEstimation)},
            {"diamondQuantityText", Shown(diamondQuantityText)},
            {"goldQuantityText", Shown(goldQuantityText)},
            {"userNameText", Shown(userNameText)},
            {"levelBar", ActiveSelf(levelBar)},
            {"topCoin", ActiveSelf(topCoin)},
            {"TopStatistic", ActiveSelf(TopStatistic)},
            {"warningMsg", ActiveSelf(warningMsg)},
            {"messageText", Shown(messageText)}};
}

void GameHudController::SetCoinText(const std::string& coin) {
    Write(coinText, coin);
    Write(topCoinText, coin);
}

void GameHudController::SetAddCoinText(const std::string& coin) {
    // coinText keeps what SetCoinText last wrote; just the top counter changes.
    Write(topCoinText, coin);
}

void GameHudController::SetCoinEstimation(const std::string& coin) {
    Write(coinEstimation, coin + "/sec");
}

void GameHudController::SetDiamondQuantityText(const std::string& diamond) {
    Write(diamondQuantityText, diamond);
}

void GameHudController::SetGoldQuantitytext(const std::string& gold) {
    Write(goldQuantityText, gold);
}

void GameHudController::SetLevelNumber(int currentLevel) {
    Write(levelText, std::to_string(currentLevel));
}

void GameHudController::SetLevelBarGui(double currentXp, double allXp) {
    // Zero is caught before the division. NaN compares unequal to 0, so it passes here and is
    // stopped by the finite test.
    if (allXp == 0) {
        LogManager::Warning("Setting level bar: All XP is zero, cannot update level bar.");
        return;
    }
    if (!std::isfinite(currentXp) || !std::isfinite(allXp)) {
        LogManager::Warning("Setting level bar: the experience is not a finite number");
        return;
    }
    LogManager::Log("Setting level bar: currentXp=" + PrefsNumberText::FormatDouble(currentXp) +
                    ", allXp=" + PrefsNumberText::FormatDouble(allXp));
    // 30 of 120 gives 0.25. Nothing is clamped here, so a currentXp above allXp hands the slider a
    // value above 1.
    if (xpSlider) xpSlider->SetValue(static_cast<float>(AsDecimal(currentXp) / AsDecimal(allXp)));
}

void GameHudController::SetUserNameText() {
    // A name of -1 leaves the field's present text in place.
    if (UserManager::userName != "-1") Write(userNameText, UserManager::userName);
}

void GameHudController::ShowCoinInsteadOfLevelBar() {
    // Also undoes HideTopStatistic, so a swap brings a hidden bar back.
    engine::SetShown(TopStatistic, true);
    engine::SetShown(topCoin, true);
    engine::SetShown(levelBar, false);
}

void GameHudController::ShowLevelBarInsteadOfCoin() {
    engine::SetShown(TopStatistic, true);
    engine::SetShown(topCoin, false);
    engine::SetShown(levelBar, true);
}

void GameHudController::HideTopStatistic() {
    engine::SetShown(TopStatistic, false);
}

void GameHudController::ShowTopStatistic() {
    engine::SetShown(TopStatistic, true);
}

void GameHudController::ShowMsg(const std::string& msg) {
    if (!warningMsg || warningMsg->activeSelf()) return;
    warningMsg->SetActive(true);
    Write(messageText, msg);
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(HideMsg());
        return;
    }
    // The top bar hides inside the mini-games, where no routine of its own runs: a timed call does.
    Invoke("HideMsg", kMessageSeconds, [this] { engine::SetShown(warningMsg, false); });
}

engine::Routine GameHudController::HideMsg() {
    co_await engine::WaitForSeconds(kMessageSeconds);
    engine::SetShown(warningMsg, false);
}

void GameHudController::CheckEnablingInstallBikeIcon(int) {}
