#include "platform/SocialSdk.h"

#include "engine/core/Statics.h"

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

}  // namespace platform
