/*
 * Answers a token request inside the call itself, with a fixed token, and counts it even when no
 * callback is given.
 */
#include "platform/PushMessaging.h"

#include "engine/core/Statics.h"

namespace platform {
namespace {
int requests = 0;
engine::StaticReset reset([] { requests = 0; });
}  // namespace

void PushMessaging::RequestToken(const std::function<void(const std::string& token)>& answer) {
    ++requests;
    if (answer) answer("local-push-token");
}

int PushMessaging::tokenRequests() {
    return requests;
}

}  // namespace platform
