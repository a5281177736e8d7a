#pragma once

#include <string>

#include "engine/core/Component.h"

// The bridge through which the Android side asks the maker's custom-notification plugin to post
// a notification.
class CustomNotificationHelper : public engine::Component {
  public:
    static constexpr const char* kPluginClass = "com.media.notification.CustomNotification";

    // Called by name from the Android side; the message is not used.
    void ReceiveFromAndroid(const std::string& message);

  protected:
    void Start() override;

  private:
    std::string ajc;
};
