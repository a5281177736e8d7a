#include "minigames/quiz/GameEvents.h"

#include "engine/core/Statics.h"

namespace {
engine::StaticReset reset([] { GameEvents::OnNextLevel.clear(); });
}  // namespace

void GameEvents::RaiseOnNextLevel() {
    // A handler may subscribe another while the event runs.
    const auto handlers = OnNextLevel;
    for (const auto& handler : handlers)
        if (handler) handler();
}
