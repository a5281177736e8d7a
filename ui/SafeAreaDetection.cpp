/*
 * Stores the safe area read on creation and holds one static listener map, keyed by owner address
 * and shared by all instances.
 */
#include "ui/SafeAreaDetection.h"

#include "engine/core/Screen.h"
#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { SafeAreaDetection::Unsubscribe(nullptr); });
}  // namespace

std::map<const void*, SafeAreaDetection::Listener>& SafeAreaDetection::Listeners() {
    // Built on first use, so it exists whenever a static function needs it.
    static std::map<const void*, Listener> listeners;
    return listeners;
}

void SafeAreaDetection::Awake() {
    safeArea = engine::Screen::safeArea;
}

void SafeAreaDetection::Subscribe(const void* owner, Listener listener) {
    // Subscribing again with the same owner replaces its earlier listener.
    Listeners()[owner] = std::move(listener);
}

// A null owner drops every listener.
void SafeAreaDetection::Unsubscribe(const void* owner) {
    if (owner) {
        Listeners().erase(owner);
    } else {
        Listeners().clear();
    }
}

size_t SafeAreaDetection::listenerCount() {
    return Listeners().size();
}
