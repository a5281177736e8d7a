#pragma once

#include <SDL.h>

namespace frontend {

// Notices a window of SDL's X11 driver destroyed from outside: another program's destroy, not
// the window manager's close (which SDL reports as a quit). SDL sends no event for it, and every
// later request on the window fails with an X error whose default handler ends the process on
// the spot, without the game's quit. While a watch lives, errors on the watched window mark it
// gone and are ignored, as are all errors once it is gone; others go to the handler before.
class WindowWatch {
  public:
    WindowWatch() = default;
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Starts watching; nothing to watch outside the X11 driver.
    void Watch(SDL_Window* window);
    // Takes the window's destruction from the window system's events, seen before any error.
    void Note(const SDL_Event& event);
    bool gone() const;
    // Waits for the window system's answers to every request sent so far: once the window is
    // destroyed on our side, so that its errors reach the watch before SDL's video shutdown hands
    // errors back to the default handler.
    void Settle();
};

}  // namespace frontend
