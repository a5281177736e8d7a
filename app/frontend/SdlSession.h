#pragma once

#include <SDL.h>

#include <string>

namespace frontend {

// Starts the SDL parts the frontend uses for as long as it lives. Sessions nest: SDL and the
// font engine count their starts.
class SdlSession {
  public:
    // subsystems: SDL_INIT_VIDEO, SDL_INIT_AUDIO, or 0 for off-screen drawing only.
    explicit SdlSession(Uint32 subsystems);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    Uint32 started_ = 0;
    bool fonts_ = false;
    std::string error_;
};

}  // namespace frontend
