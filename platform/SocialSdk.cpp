/*
 * Keeps an initialised flag and an activation count, and forwards app events to the analytics
 * service. Neither activations nor events check the flag, so they work before Init too.
 */
#include "platform/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "platform/Analytics.h"

namespace platform {
namespace {
bool initialized = false;
int activationCount = 0;
engine::StaticReset reset([] {
    initialized = false;
    activationCount = 0;
});
}  // namespace

bool SocialSdk::IsInitialized() {
    return initialized;
}

void SocialSdk::Init(const std::function<void()>& done) {
    initialized = true;
    if (done) done();
}

void SocialSdk::ActivateApp() {
    ++activationCount;
}

int SocialSdk::activations() {
    return activationCount;
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const Parameters& parameters) {
    nlohmann::json fields = {{"parameters", parameters}};
    // Without a value the field is left out, which keeps "no value" distinct from a value of 0.
    if (valueToSum) fields["valueToSum"] = *valueToSum;
    Analytics::Current().Record("social", name, std::move(fields));
}

}  // namespace platform
