/*
 * Starts SDL subsystems, then the font engine, noting each success so the destructor undoes only
 * those, in reverse order.
 */
#include "app/frontend/SdlSession.h"

#include <SDL_ttf.h>

namespace frontend {

SdlSession::SdlSession(Uint32 subsystems) {
    if (SDL_InitSubSystem(subsystems) != 0) {
        error_ = std::string("SDL failed to start: ") + SDL_GetError();
        return;
    }
    started_ = subsystems;
    if (TTF_Init() != 0) {
        error_ = std::string("The font engine failed to start: ") + TTF_GetError();
        // started_ is already set, so the destructor still quits those subsystems.
        return;
    }
    fonts_ = true;
}

SdlSession::~SdlSession() {
    if (fonts_) TTF_Quit();
    if (started_) SDL_QuitSubSystem(started_);
}

}  // namespace frontend
