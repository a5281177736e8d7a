#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "app/frontend/ScreenMapping.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"

namespace frontend {

// Turns window events into the engine's input and application signals: the left mouse
// button and fingers into pointer events in logical pixels (origin bottom-left), Escape and
// the back key into the back key, typing into the focused input field, closing into the
// normal quit path, minimising into a pause.
class EventTranslator {
  public:
    using Seconds = std::function<double()>;

    EventTranslator(engine::Runtime& runtime, ScreenMapping windowMapping, Seconds now);

    void SetWindowMapping(const ScreenMapping& mapping) { mapping_ = mapping; }
    const ScreenMapping& windowMapping() const { return mapping_; }
    void Handle(const SDL_Event& event);
    // Paused because the window was minimised (or the system sent the game away).
    bool pausedByWindow() const { return pausedHere_; }

  private:
    void HandleKey(const SDL_KeyboardEvent& event);
    void HandleWindow(const SDL_WindowEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    void Pause();
    void Resume();
    int FreePointerId() const;
    void Queue(engine::PointerPhase phase, float windowX, float windowY, int pointerId);

    engine::Runtime& runtime_;
    ScreenMapping mapping_;
    Seconds now_;
    bool pausedHere_ = false;
    double pausedAt_ = 0;
    // Finger ids of the touch device to small pointer ids; the mouse is pointer 0.
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace frontend
