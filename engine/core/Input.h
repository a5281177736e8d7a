#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

// A pointer event in screen pixels, origin bottom-left (y up), as a touch screen reports it.
struct PointerEvent {
    PointerPhase phase;
    Vector2 screenPosition;
    int pointerId = 0;
    // Set by the UI event system when a raycast target of the UI lies under the pointer.
    bool overUi = false;
};

// Input of the current frame. The frontend or a script queues events between frames; the
// runtime moves them into the frame at its start, before the input systems run.
class Input {
  public:
    static void QueuePointer(PointerEvent event);
    static void QueueBackKey();

    // Events of this frame, in arrival order; input systems may mark them.
    static std::vector<PointerEvent>& frameEvents();
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    // The back key (Escape on the desktop) was pressed this frame.
    static bool backKeyDown();
    static bool IsPointerOverUi();
    // Presses since start: pointer downs and simulated clicks (a scripted tap on a UI element is
    // routed to the UI directly, yet it is a touch for whoever counts touches).
    static long pressCount();
    static void NoteSimulatedPress();
    static inline bool multiTouchEnabled = true;

    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
