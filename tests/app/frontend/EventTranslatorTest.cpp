/*
 * Feeds hand-built SDL events to an EventTranslator and checks what the engine then sees: pointer
 * events, the back key, text in a focused field, and pause, resume and quit of the runtime.
 * Pointer events and the back key are read after a frame has run, while text, pause and quit are
 * checked as soon as Handle returns. The world, the hand-set clock and the translator are shared
 * by the steps of one test, so the order of the calls inside a test matters.
 */
#include "app/frontend/EventTranslator.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace frontend {
namespace {

using engine::PointerPhase;

// The translator is built from the world's runtime and reads the clock member through a lambda, so
// it must stay declared after both of them.
class EventTranslatorTest : public testing::Test {
  protected:
    test::TestWorld world;
    // Time in seconds under the test's control: adding 30 stands for half a minute away without
    // any waiting.
    double now = 100;
    // A 540 x 960 window showing the 1080 x 1920 screen.
    EventTranslator input{world.runtime(), ScreenMapping(1080, 1920, 540, 960), [this] { return now; }};

    // Runs a frame and returns the pointer events it saw.
    std::vector<engine::PointerEvent> Frame() {
        world.Frames(1);
        return engine::Input::frameEvents();
    }
    // Fits button down and up events only, since motion events keep their position in another
    // member of the union. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
    // touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The state is the mask of buttons held during the move; 0 is a plain hover.
    static SDL_Event Motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        return e;
    }
    // SDL gives finger positions as fractions of the window from its top left corner, not in
    // pixels as for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(EventTranslatorTest, LeftMouseBecomesPointerZeroInLogicalPixels) {
    // The window is half the screen's size and its y runs down, while the engine's runs up: (270,
    // 240) becomes x = 270 * 2 = 540 and y = 1920 - 240 * 2 = 1440. The bottom right corner (540,
    // 960) becomes (1080, 0).
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240));
    input.Handle(Motion(300, 250, SDL_BUTTON_LMASK));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 540, 960));
    auto events = Frame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].screenPosition, (engine::Vector2{540, 1440}));
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].screenPosition, (engine::Vector2{600, 1420}));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].screenPosition, (engine::Vector2{1080, 0}));
    EXPECT_EQ(events[2].pointerId, 0);
}

TEST_F(EventTranslatorTest, IgnoresHoverOtherButtonsAndTouchCopiesOfTheMouse) {
    // No button is held here, so there is no press to move.
    input.Handle(Motion(10, 10, 0));
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    // SDL can report one touch both as a finger and as a mouse press; taking both would press
    // twice.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(EventTranslatorTest, FingersGetTheirOwnPointersAndGiveThemBack) {
    // Pointer 0 is the mouse's, so fingers count from 1: finger 77 gets 1 and 78 gets 2. Lifting
    // 77 frees 1, which finger 79 then takes. Six calls leave five events, because finger 90 has
    // no pointer to lift.
    input.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 78, 0.25f, 0.75f));
    input.Handle(Finger(SDL_FINGERMOTION, 78, 0.5f, 0.5f));
    input.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    input.Handle(Finger(SDL_FINGERDOWN, 79, 1, 1));
    input.Handle(Finger(SDL_FINGERUP, 90, 0, 0));  // never went down
    auto events = Frame();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_EQ(events[0].screenPosition, (engine::Vector2{540, 1440}));
    EXPECT_EQ(events[1].pointerId, 2);
    EXPECT_EQ(events[1].screenPosition, (engine::Vector2{270, 480}));
    EXPECT_EQ(events[2].phase, PointerPhase::Move);
    EXPECT_EQ(events[2].pointerId, 2);
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    EXPECT_EQ(events[3].pointerId, 1);
    EXPECT_EQ(events[4].pointerId, 1);
    EXPECT_EQ(events[4].screenPosition, (engine::Vector2{1080, 0}));
}

TEST_F(EventTranslatorTest, EscapeAndBackKeyPressTheBackKeyOnce) {
    input.Handle(Key(SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(engine::Input::backKeyDown());
    // A key held down repeats its key-down event; the repeat must not count as a second press.
    input.Handle(Key(SDLK_ESCAPE, 1));
    input.Handle(Key(SDLK_a));
    Frame();
    EXPECT_FALSE(engine::Input::backKeyDown());
    input.Handle(Key(SDLK_AC_BACK));
    Frame();
    EXPECT_TRUE(engine::Input::backKeyDown());
}

TEST_F(EventTranslatorTest, TypingGoesToTheFocusedFieldOnly) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The é takes two bytes in UTF-8, which is what makes the backspaces below a real check.
    SDL_strlcpy(typed.text.text, "h\xC3\xA9y", sizeof(typed.text.text));
    input.Handle(typed);  // nothing has focus: dropped
    auto* field = engine::RectTransform::Create("Name")->gameObject().AddComponent<engine::InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
    Frame();
    field->ActivateInputField();
    input.Handle(typed);
    input.Handle(typed);
    // The field holds "héyhéy" by now. The first backspace takes the y and the second the whole é,
    // both bytes of it, leaving "héyh".
    input.Handle(Key(SDLK_BACKSPACE));
    input.Handle(Key(SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "h\xC3\xA9yh");
    // Return ends the edit: the listener hears the final text once and the field loses focus, so
    // the text typed afterwards is dropped.
    input.Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"h\xC3\xA9yh"}));
    input.Handle(typed);
    EXPECT_EQ(field->text(), "h\xC3\xA9yh");
}

// Keeps the callbacks in the order they came, so one comparison shows both a missing call and an
// extra one.
struct PauseProbe : engine::Component {
    std::vector<std::string> log;
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log.push_back("quit"); }
};

TEST_F(EventTranslatorTest, MinimisePausesAndRestoreResumesWithTheTimeAway) {
    auto* probe = world.Object("Probe")->AddComponent<PauseProbe>();
    Frame();
    auto deviceBefore = world.clock().UtcNow();
    double realBefore = engine::Time::realtimeSinceStartup;
    input.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(world.runtime().paused());
    // A paused runtime is asked for a frame but must not count one.
    int64_t frames = engine::Time::frameCount;
    Frame();
    EXPECT_EQ(engine::Time::frameCount, frames);
    // The 30 seconds pass only on the translator's clock; restoring has to carry them over to both
    // the engine's real time and the device clock.
    now += 30;
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(world.runtime().paused());
    EXPECT_NEAR(engine::Time::realtimeSinceStartup - realBefore, 30, 1e-9);
    EXPECT_EQ(world.clock().UtcNow() - deviceBefore, std::chrono::seconds(30));
    // A restore without a minimise before it changes nothing.
    input.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(EventTranslatorTest, ClosingTheWindowQuitsThroughTheNormalPath) {
    auto* probe = world.Object("Probe")->AddComponent<PauseProbe>();
    Frame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit callback is logged without another frame being run.
    input.Handle(quit);
    EXPECT_TRUE(world.runtime().quitRequested());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"quit"}));
}

}  // namespace
}  // namespace frontend
