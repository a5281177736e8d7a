/*
 * Default handling of a script's input commands: tap, drag, swipe and type log a warning that
 * names what was asked for and change nothing, so the script plays on past them, while Back queues
 * a key in the engine's input.
 */
#include "app/ScriptInput.h"

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"

namespace {
void NotAvailable(const std::string& what) {
    engine::Debug::LogWarning("script: " + what +
                              ": not available in this build (no input event system yet)");
}
}  // namespace

void ScriptInput::Tap(const std::string& objectPath) {
    NotAvailable("tap " + objectPath);
}

void ScriptInput::Drag(const std::string& objectPath, engine::Vector2 toWorld) {
    // A stream prints coordinates in short form: 1.5 stays 1.5, where std::to_string would give
    // 1.500000.
    std::ostringstream what;
    what << "drag " << objectPath << " to (" << toWorld.x << ", " << toWorld.y << ")";
    NotAvailable(what.str());
}

void ScriptInput::Drag(const std::string& objectPath, const std::string& targetPath) {
    NotAvailable("drag " + objectPath + " to " + targetPath);
}

void ScriptInput::Swipe(engine::Vector2 fromScreen, engine::Vector2 toScreen) {
    std::ostringstream what;
    what << "swipe from (" << fromScreen.x << ", " << fromScreen.y << ") to (" << toScreen.x << ", "
         << toScreen.y << ")";
    NotAvailable(what.str());
}

void ScriptInput::Type(const std::string& objectPath, const std::string& text) {
    NotAvailable("type into " + objectPath + ": " + text);
}

void ScriptInput::Back() {
    engine::Input::QueueBackKey();
}
