#pragma once

#include <string>

#include "engine/core/Math.h"

enum class ScriptAction { Tap, DragToPoint, DragToObject, Back, Pause, Resume, Quit, Type, Dump, Swipe };

// One line of an input script.
struct ScriptCommand {
    // Seconds of play (frames run, not time away) at which the command runs.
    double atSeconds = 0;
    ScriptAction action = ScriptAction::Quit;
    // The object acted on; for a dump, the file written.
    std::string objectPath;
    std::string targetPath;
    // What a type command enters.
    std::string text;
    // World units; for a swipe, screen pixels, with the swipe's start in startPoint.
    engine::Vector2 targetPoint{};
    engine::Vector2 startPoint{};
    double secondsAway = 0;
    int line = 0;
};
