/*
 * Copies the fields of the notification that launched the game into static values. Awake passes
 * each pair of operation name and text to CallByName, which finds the matching setter in a table.
 * Text fields are kept as given, while count and index must parse as 16-bit numbers. The values
 * belong to the class, so they remain readable after the component is gone, until the static
 * reset.
 */
#include "services/CustomNotificationManager.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/StateDump.h"
#include "engine/core/Statics.h"
#include "foundations/LogManager.h"
#include "platform/Notifications.h"

namespace {
// Clears what an earlier notification left, so that its gift is not read again after a reset.
engine::StaticReset reset([] {
    CustomNotificationManager::type.clear();
    CustomNotificationManager::rewardId = "-1";
    CustomNotificationManager::giftType.clear();
    CustomNotificationManager::giftCount = 0;
    CustomNotificationManager::giftIndex = -1;
});

// The file-scope object registers the dump from its constructor. As the values are static, the
// dump needs no live component.
struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("CustomNotificationManager", [] {
            return nlohmann::json{{"type", CustomNotificationManager::type},
                                  {"rewardId", CustomNotificationManager::rewardId},
                                  {"giftType", CustomNotificationManager::giftType},
                                  {"giftCount", CustomNotificationManager::giftCount},
                                  {"giftIndex", CustomNotificationManager::giftIndex}};
        });
    }
} dumpRegistration;

// The whole text must be the number: "12" gives 12, while an empty text, "12a", "+5" and the
// out-of-range "40000" give nothing.
std::optional<int16_t> ParseInt16(const std::string& text) {
    int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Bad text leaves the target alone: with giftCount at 0, "70000" logs a warning and the count
// stays 0.
void TakeInt16(const char* field, const std::string& text, int32_t& target) {
    if (const std::optional<int16_t> value = ParseInt16(text)) {
        target = *value;
    } else {
        LogManager::Warning(std::string("CustomNotification: ") + field +
                            " is not a 16-bit number; it stays " + std::to_string(target));
    }
}
}  // namespace

void CustomNotificationManager::Awake() {
    // The result of each call is ignored, so one unknown field does not keep the others from being
    // taken.
    for (const auto& [operation, text] : platform::LaunchNotification::TakeFields())
        CallByName(operation, text);
}

void CustomNotificationManager::GetIntetType(const std::string& text) {
    type = text;
}

void CustomNotificationManager::GetIntentRewardId(const std::string& text) {
    rewardId = text;
}

void CustomNotificationManager::GetIntentGiftType(const std::string& text) {
    giftType = text;
}

void CustomNotificationManager::GetIntentGiftCount(const std::string& text) {
    TakeInt16("giftCount", text, giftCount);
}

void CustomNotificationManager::GetIntentGiftIndex(const std::string& text) {
    TakeInt16("giftIndex", text, giftIndex);
}

bool CustomNotificationManager::CallByName(const std::string& operation, const std::string& text) {
    using Operation = void (CustomNotificationManager::*)(const std::string&);
    // The names are lookup keys and must match the incoming operation letter for letter,
    // "GetIntetType" included; respelling one here would lose its field.
    static const std::pair<const char*, Operation> kOperations[] = {
        {"GetIntetType", &CustomNotificationManager::GetIntetType},
        {"GetIntentRewardId", &CustomNotificationManager::GetIntentRewardId},
        {"GetIntentGiftType", &CustomNotificationManager::GetIntentGiftType},
        {"GetIntentGiftCount", &CustomNotificationManager::GetIntentGiftCount},
        {"GetIntentGiftIndex", &CustomNotificationManager::GetIntentGiftIndex}};
    for (const auto& [name, call] : kOperations) {
        if (operation != name) continue;
        (this->*call)(text);
        return true;
    }
    // The name comes from outside the class, so at most 64 characters of it reach the log.
    LogManager::Warning("CustomNotification: no operation \"" + operation.substr(0, 64) + "\"");
    return false;
}
