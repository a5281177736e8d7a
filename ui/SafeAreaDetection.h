#pragma once

#include <functional>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Records the screen's safe area on creation and keeps the panels that want to hear of a change.
// Nothing on this platform changes the safe area while the game runs, so no change is raised.
class SafeAreaDetection : public engine::Component {
  public:
    using Listener = std::function<void(engine::Rect)>;

    engine::Rect safeArea{};

    static void Subscribe(const void* owner, Listener listener);
    static void Unsubscribe(const void* owner);
    static size_t listenerCount();

  protected:
    void Awake() override;

  private:
    static std::map<const void*, Listener>& Listeners();
};
