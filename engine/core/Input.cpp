/*
 * Collects pointer events and back-key presses as they arrive and turns them into the state of one
 * frame. The queue functions touch only the pending side; BeginFrame moves that into the frame and
 * derives the flags and position that the getters return until its next call. Button 0 is the only
 * one reported.
 */
#include "engine/core/Input.h"

#include "engine/core/Statics.h"

namespace engine {
namespace {
struct State {
    std::vector<PointerEvent> queued;
    std::vector<PointerEvent> frame;
    int queuedBackKeys = 0;
    bool backKey = false;
    bool held = false;
    bool down = false;
    bool up = false;
    bool overUi = false;
    long presses = 0;
    Vector2 position;
};
State state;
StaticReset reset([] { Input::Reset(); });
}  // namespace

void Input::QueuePointer(PointerEvent event) {
    state.queued.push_back(event);
}
void Input::QueueBackKey() {
    ++state.queuedBackKeys;
}

std::vector<PointerEvent>& Input::frameEvents() {
    return state.frame;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && state.held;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state.down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state.up;
}
Vector2 Input::mousePosition() {
    return state.position;
}
bool Input::backKeyDown() {
    return state.backKey;
}

bool Input::IsPointerOverUi() {
    for (auto& e : state.frame)
        if (e.overUi) return true;
    return state.held && state.overUi;
}

long Input::pressCount() {
    return state.presses;
}
void Input::NoteSimulatedPress() {
    ++state.presses;
}

void Input::BeginFrame() {
    // Read from the outgoing frame, since overUi is marked after BeginFrame has run; a press held
    // without new events keeps this answer.
    if (!state.frame.empty()) state.overUi = state.frame.back().overUi;
    state.frame = std::move(state.queued);
    state.queued.clear();
    // A down and an up queued together leave down and up both true and held false, so a quick tap
    // still shows.
    state.down = state.up = false;
    for (auto& e : state.frame) {
        state.position = e.screenPosition;
        if (e.phase == PointerPhase::Down) {
            state.down = state.held = true;
            ++state.presses;
        }
        if (e.phase == PointerPhase::Up) {
            state.up = true;
            state.held = false;
        }
    }
    state.backKey = state.queuedBackKeys > 0;
    state.queuedBackKeys = 0;
}

void Input::Reset() {
    state = State{};
    multiTouchEnabled = true;
}

}  // namespace engine
