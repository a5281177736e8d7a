/*
 * Restores an account's saved values into the preferences and converts the snapshot to and from
 * text. A restore goes entry by entry through SaveEntry, where RestorableFields decides whether
 * the key is taken, checks the value and writes it; the restart hook runs once, after the last
 * entry. The other two hooks serve the empty restore, which writes nothing and does not restart.
 * The hooks are shared static state and may be unset.
 */
#include "foundations/GameDataJsonHandler.h"

#include <exception>

#include "engine/core/BoundedJson.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/LooseValue.h"
#include "foundations/RestorableFields.h"
#include "foundations/SecretKeys.h"
#include "foundations/UplayerPrefs.h"

std::function<void()> GameDataJsonHandler::restartGame;
std::function<void(bool)> GameDataJsonHandler::signOutForLoadFailed;
std::function<void()> GameDataJsonHandler::closeLoadingPage;

namespace {
engine::StaticReset reset([] {
    GameDataJsonHandler::restartGame = nullptr;
    GameDataJsonHandler::signOutForLoadFailed = nullptr;
    GameDataJsonHandler::closeLoadingPage = nullptr;
});

// The log lines below pass each value through here with its key, so SecretKeys decides what is
// printed. A new line that logs a value needs the same step.
std::string Shown(const std::string& key, const nlohmann::ordered_json& value) {
    return SecretKeys::Shown(key, LooseValue::ToText(value));
}

// "{prefix}{key} : {value}" at error level, as the restore's trace lines are.
void Trace(const char* prefix, const std::string& key, const nlohmann::ordered_json& value) {
    LogManager::Error(std::string(prefix) + key + " : " + Shown(key, value));
}
}  // namespace

void GameDataJsonHandler::SaveDataToPrefs(const nlohmann::ordered_json& dataObject) {
    // This test comes first because restarting without restored values would run the start-up on
    // whatever the preferences already hold.
    if (!dataObject.is_object() || dataObject.empty()) {
        if (signOutForLoadFailed) signOutForLoadFailed(false);
        LogManager::Log("Data Object is empty and it throw null things");
        if (closeLoadingPage) closeLoadingPage();
        return;
    }
    int leftOut = 0;
    for (const auto& [key, value] : dataObject.items())
        if (!SaveEntry(key, value)) ++leftOut;
    // An id, a token or an unknown name is left out unlogged, one count for all.
    if (leftOut > 0)
        LogManager::Warning("The restore left out " + std::to_string(leftOut) +
                            " fields of the copy that no upload writes");
    if (restartGame) restartGame();
}

// True means the entry was dealt with, even if it was skipped or refused with a log line of its
// own; false adds it to the caller's count of fields left out.
bool GameDataJsonHandler::SaveEntry(const std::string& key, const nlohmann::ordered_json& value) {
    if (key.empty()) {
        LogManager::Warning("Skipping item with null/empty key for key=" + key);
        return true;
    }
    // Null is tested before the name is looked up, so a null under an unknown key is logged here
    // and not counted as left out.
    if (value.is_null()) {
        LogManager::Warning("Skipping null value for key=" + key);
        return true;
    }
    const std::optional<RestorableFields::Kind> kind = RestorableFields::KindOf(key);
    if (!kind) return false;
    std::string why;
    const std::optional<RestorableFields::Value> checked = RestorableFields::Check(key, value, why);
    if (!checked) {
        LogManager::Error("Failed to save key=" + key + ", " + "value=" + Shown(key, value) + ", " +
                          "type=" + LooseValue::TypeName(value) + "\n" + why);
        return true;
    }
    // Indexed by the kind's numeric value, so Kind has to stay within 0 to 2; another kind needs
    // another prefix here.
    static constexpr const char* kLine[] = {"#### 1 ", "#### 2 ", "#### 3 "};
    Trace(kLine[static_cast<int>(*kind)], key, value);
    RestorableFields::Write(key, *checked);
    LogManager::Log("[Fallback Save First] " + key + " = " + Shown(key, value));
    return true;
}

std::optional<GameDataJson> GameDataJsonHandler::StringToObj(std::string_view dataString) {
    const std::optional<nlohmann::ordered_json> document = engine::BoundedJson::ParseOrdered(
        dataString, "GameDataJson: the document", engine::BoundedJson::kReply);
    if (!document) return std::nullopt;
    std::string error;
    GameDataJson data;
    if (GameDataJson::FromJson(*document, data, error)) return data;
    LogManager::Error("GameDataJson: " + error);
    return std::nullopt;
}

std::string GameDataJsonHandler::OldJsonToString() {
    GameDataJson data;
    // The cast relies on the catalogue members running from 0 up to Token without gaps. Properties
    // the loop does not reach keep the struct's defaults and still appear in the text, since
    // ToJson writes the whole table.
    for (int i = 0; i < static_cast<int>(ENUM_prefsKeys::Token); ++i) {
        std::string name = ToString(static_cast<ENUM_prefsKeys>(i));
        const GameDataJson::Property* property = GameDataJson::FindProperty(name);
        if (!property) continue;
        if (property->text)
            data.*property->text = UplayerPrefs::GetString(name, "-1");
        else
            data.*property->number = UplayerPrefs::GetInt(name, -1);
    }
    return data.ToJson().dump();
}
