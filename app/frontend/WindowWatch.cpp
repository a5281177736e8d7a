/*
 * Detects that an X11 window has been destroyed, through Xlib's error handler and the window
 * system's own events. Watch installs OnError and turns those events on; from then on either
 * OnError or Note sets windowGone, which gone reports. The state belongs to the process, not to an
 * object: a non-null setHandler means a watch is running, and the destructor clears everything for
 * the next one.
 */
#include "app/frontend/WindowWatch.h"

#include <SDL_syswm.h>

namespace frontend {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using Sync = int (*)(Display*, Bool);

// Xlib keeps one error handler for the process; so does the watch.
void* library = nullptr;
SetErrorHandler setHandler = nullptr;
Sync syncDisplay = nullptr;
Display* watchedDisplay = nullptr;
ErrorHandler previous = nullptr;
Window watched = 0;
bool windowGone = false;

int OnError(Display* display, XErrorEvent* error) {
    if (error->resourceid == watched && (error->error_code == BadWindow || error->error_code == BadDrawable))
        windowGone = true;
    if (windowGone) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void WindowWatch::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (setHandler || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL itself loads Xlib; the game does not link it.
    library = SDL_LoadObject("libX11.so.6");
    if (library) {
        setHandler = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library, "XSetErrorHandler"));
        syncDisplay = reinterpret_cast<Sync>(SDL_LoadFunction(library, "XSync"));
    }
    // Both functions are needed; clearing them keeps setHandler null, so the destructor finds
    // nothing to undo.
    if (!setHandler || !syncDisplay) {
        if (library) SDL_UnloadObject(library);
        library = nullptr;
        setHandler = nullptr;
        syncDisplay = nullptr;
        return;
    }
    watchedDisplay = info.info.x11.display;
    watched = info.info.x11.window;
    windowGone = false;
    previous = setHandler(OnError);
    // SDL leaves these events off by default, and Note would receive none.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WindowWatch::Note(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !setHandler || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched) windowGone = true;
}

bool WindowWatch::gone() const {
    return windowGone;
}

void WindowWatch::Settle() {
    // False keeps the events already queued instead of discarding them.
    if (syncDisplay && watchedDisplay) syncDisplay(watchedDisplay, False);
}

WindowWatch::~WindowWatch() {
    if (!setHandler) return;
    // The old handler goes back while the library that holds XSetErrorHandler is still loaded.
    setHandler(previous);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_UnloadObject(library);
    setHandler = nullptr;
    syncDisplay = nullptr;
    watchedDisplay = nullptr;
    library = nullptr;
    previous = nullptr;
    watched = 0;
    windowGone = false;
}

}  // namespace frontend
