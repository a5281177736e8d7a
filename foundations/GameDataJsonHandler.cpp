#include "foundations/GameDataJsonHandler.h"

#include <exception>

#include "engine/core/BoundedJson.h"
#include "engine/core/Statics.h"
#include "foundations/ENUM_prefsKeys.h"
#include "foundations/LogManager.h"
#include "foundations/LooseValue.h"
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

std::string Shown(const std::string& key, const nlohmann::ordered_json& value) {
    return SecretKeys::Shown(key, LooseValue::ToText(value));
}

// "{prefix}{key} : {value}" at error level, as the restore's trace lines are.
void Trace(const char* prefix, const std::string& key, const nlohmann::ordered_json& value) {
    LogManager::Error(std::string(prefix) + key + " : " + Shown(key, value));
}
}  // namespace

void GameDataJsonHandler::SaveDataToPrefs(const nlohmann::ordered_json& dataObject) {
    if (!dataObject.is_object() || dataObject.empty()) {
        if (signOutForLoadFailed) signOutForLoadFailed(false);
        LogManager::Log("Data Object is empty and it throw null things");
        if (closeLoadingPage) closeLoadingPage();
        return;
    }
    for (const auto& [key, value] : dataObject.items()) SaveEntry(key, value);
    if (restartGame) restartGame();
}

void GameDataJsonHandler::SaveEntry(const std::string& key, const nlohmann::ordered_json& value) {
    try {
        if (key.empty()) {
            LogManager::Warning("Skipping item with null/empty key for key=" + key);
            return;
        }
        if (value.is_null()) {
            LogManager::Warning("Skipping null value for key=" + key);
            return;
        }
        if (SaveByCatalogueType(key, value)) {
            LogManager::Log("[Fallback Save First] " + key + " = " + Shown(key, value));
            return;
        }
        SaveByValueKind(key, value);
        LogManager::Log("[Fallback Save] " + key + " = " + Shown(key, value));
        LogManager::Log("TYPE of " + key + " = " + LooseValue::TypeName(value));
    } catch (const std::exception& e) {
        LogManager::Error("Failed to save key=" + key + ", " + "value=" + Shown(key, value) + ", " +
                          "type=" + LooseValue::TypeName(value) + "\n" + e.what());
    }
}

// False when the key is no catalogue member with a declared type.
bool GameDataJsonHandler::SaveByCatalogueType(const std::string& key, const nlohmann::ordered_json& value) {
    std::optional<ENUM_prefsKeys> member = TryParsePrefsKey(key);
    if (!member) return false;
    std::optional<TypeAttribute> type = GetTypeAttribute(*member);
    if (!type) return false;
    if (type->type == "int") {
        Trace("#### 1 ", key, value);
        UplayerPrefs::SetInt(key, LooseValue::ToInt(value));
    } else if (type->type == "string") {
        Trace("#### 2 ", key, value);
        UplayerPrefs::SetString(key, LooseValue::ToText(value));
    } else if (type->type == "float") {
        Trace("#### 3 ", key, value);
        UplayerPrefs::SetFloat(key, LooseValue::ToFloat(value));
    } else {
        LogManager::Warning("Unknown TypeAttribute for key=" + key);
    }
    return true;
}

void GameDataJsonHandler::SaveByValueKind(const std::string& key, const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        Trace("#### part 4 ", key, value);
        UplayerPrefs::SetInt(key, LooseValue::ToInt(value));
    } else if (value.is_number_float()) {
        Trace("#### part 5 ", key, value);
        UplayerPrefs::SetFloat(key, LooseValue::ToFloat(value));
    } else if (value.is_string()) {
        Trace("#### part 6 ", key, value);
        UplayerPrefs::SetString(key, value.get<std::string>());
    } else if (value.is_boolean()) {
        Trace("#### part 6 ", key, value);
        UplayerPrefs::SetInt(key, value.get<bool>() ? 1 : 0);
    }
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
