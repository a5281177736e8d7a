#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "foundations/GameDataJson.h"

// Writes a switched-to account's saved values into the preferences, typed by the key
// catalogue, and converts the game-data snapshot.
class GameDataJsonHandler {
  public:
    // Calls into managers that are built elsewhere; each is skipped while unset.
    // GameManager::RestartGame: reload the main scene so the start-up runs on the new values.
    static std::function<void()> restartGame;
    // GooglePlayServiceManager::SignOutForLoadFailed(silence).
    static std::function<void(bool silence)> signOutForLoadFailed;
    // HudEvenetHandler::CloseLoadingPage, when the window hub exists.
    static std::function<void()> closeLoadingPage;

    // dataObject: key text to value (number, text or bool); a null value is "missing". Only the
    // fields an upload writes are taken, each checked (RestorableFields); each is stored on its
    // own and a failing one is logged and skipped; then the game restarts.
    // Nothing, or an empty object, signs the account out instead.
    static void SaveDataToPrefs(const nlohmann::ordered_json& dataObject);
    // None (with a log line) for text that is not a JSON object of the snapshot's shape.
    static std::optional<GameDataJson> StringToObj(std::string_view dataString);
    // The stored values of the catalogue members before `Token` that have a property of the
    // same name; members without one are skipped.
    static std::string OldJsonToString();

  private:
    // False for a field no upload writes.
    static bool SaveEntry(const std::string& key, const nlohmann::ordered_json& value);
};
