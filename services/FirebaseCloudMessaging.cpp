/*
 * Holds process-wide reward and offer flags, shows them in the state dump, and requests a push
 * token after a delay if analytics is ready by then.
 */
#include "services/FirebaseCloudMessaging.h"

#include <nlohmann/json.hpp>

#include "engine/core/StateDump.h"
#include "engine/core/Statics.h"
#include "platform/PushMessaging.h"
#include "services/CrashlyticsInit.h"

namespace {
engine::StaticReset reset([] {
    FirebaseCloudMessaging::rewardId = "-1";
    FirebaseCloudMessaging::oneTimeCheck = false;
});

// Its constructor registers the dump during static initialisation; the lambda reads the fields
// when called, so a dump shows current values.
struct DumpRegistration {
    DumpRegistration() {
        engine::StateDump::Register("FirebaseCloudMessaging", [] {
            return nlohmann::json{{"rewardId", FirebaseCloudMessaging::rewardId},
                                  {"oneTimeCheck", FirebaseCloudMessaging::oneTimeCheck},
                                  {"tokenRequests", platform::PushMessaging::tokenRequests()}};
        });
    }
} dumpRegistration;
}  // namespace

void FirebaseCloudMessaging::Start() {
    StartCoroutine(RequestToken());
}

engine::Routine FirebaseCloudMessaging::RequestToken() {
    co_await engine::WaitForSeconds(kTokenDelaySeconds);
    // Readiness is tested once, after the wait; a later change triggers no request.
    if (!CrashlyticsInit::isAvailable) co_return;
    platform::PushMessaging::RequestToken([](const std::string&) {});
}
