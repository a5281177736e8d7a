/*
 * Keeps one surviving component across scene loads and lets it start the social SDK, or only
 * report the activation if the SDK is already initialised.
 */
#include "services/FacebookInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "platform/SocialSdk.h"

namespace {
engine::StaticReset reset([] { FacebookInit::instance = nullptr; });
}  // namespace

void FacebookInit::Awake() {
    if (instance && instance != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    InitFacebook();
}

void FacebookInit::OnDestroy() {
    // A destroyed duplicate fails this test, so the pointer to the surviving component stays.
    if (instance == this) instance = nullptr;
}

void FacebookInit::InitFacebook() {
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
    } else {
        // Activation goes in as the callback, so it follows initialisation.
        platform::SocialSdk::Init([] { platform::SocialSdk::ActivateApp(); });
    }
}
