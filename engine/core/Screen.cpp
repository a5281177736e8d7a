/*
 * Holds the screen values as statics, with defaults of 1080 by 1920, and registers Reset during
 * static initialisation so that Statics::ResetAll brings them back.
 */
#include "engine/core/Screen.h"

#include "engine/core/Statics.h"

namespace engine {

int Screen::width = 1080;
int Screen::height = 1920;
float Screen::dpi = 420;
Rect Screen::safeArea{0, 0, 1080, 1920};
bool Screen::sleepTimeoutNever = false;

void Screen::SetResolution(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

void Screen::Reset() {
    SetResolution(1080, 1920);
    dpi = 420;
    sleepTimeoutNever = false;
}

namespace {
StaticReset reset([] { Screen::Reset(); });
}

}  // namespace engine
