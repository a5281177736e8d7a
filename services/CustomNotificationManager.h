#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

// The mailbox the maker's custom-notification plugin fills, by operation name, with the fields
// of the notification that opened the game; kept for the whole process. The plugin's fields of
// the launch notification are taken when the component wakes.
class CustomNotificationManager : public engine::Component {
  public:
    static inline std::string type;
    static inline std::string rewardId = "-1";
    static inline std::string giftType;
    static inline int32_t giftCount = 0;
    static inline int32_t giftIndex = -1;

    void GetIntetType(const std::string& text);
    void GetIntentRewardId(const std::string& text);
    void GetIntentGiftType(const std::string& text);
    // A text that is not a 16-bit number keeps the field, with a log line.
    void GetIntentGiftCount(const std::string& text);
    void GetIntentGiftIndex(const std::string& text);
    // The plugin's call of an operation by its name; false (logged) for a name it does not have.
    bool CallByName(const std::string& operation, const std::string& text);

    static const std::string& GetNotificationType() { return type; }
    static const std::string& GetNotificationRewardId() { return rewardId; }
    static const std::string& GetNotificationGiftType() { return giftType; }
    static int32_t GetNotificationGiftCount() { return giftCount; }
    static int32_t GetNotificationGiftIndex() { return giftIndex; }
    static void ResetRewardId() { rewardId = "-1"; }

  protected:
    void Awake() override;
};
