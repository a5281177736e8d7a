/*
 * Sorts SDL events into pointer, key, text and pause signals for the engine. Mouse and finger
 * positions both pass through Queue, which maps window pixels to logical ones with the current
 * mapping. The finger map carries a pointer id from finger down to finger up, and pausedHere_ ties
 * a resume to a pause made by this object.
 */
#include "app/frontend/EventTranslator.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/InputField.h"

namespace frontend {

EventTranslator::EventTranslator(engine::Runtime& runtime, ScreenMapping windowMapping, Seconds now)
    : runtime_(runtime), mapping_(windowMapping), now_(std::move(now)) {}

void EventTranslator::Handle(const SDL_Event& e) {
    using engine::PointerPhase;
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume();
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key);
            break;
        case SDL_TEXTINPUT:
            if (engine::InputField* field = engine::InputField::Focused()) field->AppendText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would come twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Queue(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                  static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so plain hovering queues nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            Queue(PointerPhase::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger);
            break;
        default:
            break;
    }
}

void EventTranslator::HandleKey(const SDL_KeyboardEvent& e) {
    SDL_Keycode key = e.keysym.sym;
    // Key repeats are left out, so holding the key down asks for back once. Backspace below does
    // accept repeats and goes on deleting.
    if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && !e.repeat) engine::Input::QueueBackKey();
    engine::InputField* field = engine::InputField::Focused();
    if (!field) return;
    if (key == SDLK_BACKSPACE) field->ProcessKey(engine::InputKey::Backspace);
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.repeat)
        field->ProcessKey(engine::InputKey::Return);
}

void EventTranslator::HandleWindow(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_MINIMIZED) Pause();
    // These events also come without a minimise before them; Resume then does nothing, as
    // pausedHere_ is false.
    if (e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_MAXIMIZED) Resume();
}

void EventTranslator::HandleFinger(const SDL_TouchFingerEvent& e) {
    using engine::PointerPhase;
    // SDL gives finger positions as shares of the window: 0.5 on an output 1080 wide is 540.
    float x = e.x * static_cast<float>(mapping_.outputWidth());
    float y = e.y * static_cast<float>(mapping_.outputHeight());
    if (e.type == SDL_FINGERDOWN) {
        int id = FreePointerId();
        fingers_[e.fingerId] = id;
        Queue(PointerPhase::Down, x, y, id);
        return;
    }
    auto it = fingers_.find(e.fingerId);
    // A move or lift without a known finger down has no pointer id and is dropped.
    if (it == fingers_.end()) return;
    Queue(e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, x, y, it->second);
    // Erased only after the Up is queued, which still needs the id; from here the id can be given
    // out again.
    if (e.type == SDL_FINGERUP) fingers_.erase(it);
}

// Finds the smallest free id from 1 up, as 0 belongs to the mouse: with 1 and 3 taken, the next
// finger gets 2.
int EventTranslator::FreePointerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (auto& entry : fingers_) taken = taken || entry.second == id;
        if (!taken) return id;
    }
}

void EventTranslator::Queue(engine::PointerPhase phase, float windowX, float windowY, int pointerId) {
    engine::PointerEvent event{phase, mapping_.ToLogical({windowX, windowY}), pointerId};
    engine::Input::QueuePointer(event);
}

void EventTranslator::Pause() {
    // A runtime that is already paused is left alone and pausedHere_ stays as it was, so restoring
    // the window doesn't end a pause someone else began.
    if (runtime_.paused()) return;
    runtime_.Pause();
    pausedHere_ = true;
    pausedAt_ = now_();
}

void EventTranslator::Resume() {
    if (!pausedHere_) return;
    pausedHere_ = false;
    // Passes on how long the pause lasted, held at zero in case the clock has stepped back.
    runtime_.Resume(std::max(0.0, now_() - pausedAt_));
}

}  // namespace frontend
