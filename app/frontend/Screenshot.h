#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/frontend/DrawList.h"

namespace frontend {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Off-screen pictures of a frame, drawn by the software renderer, so no display is needed.
class Screenshot {
  public:
    // The list drawn at width x height output pixels over a logical screen of the same shape.
    static SurfacePtr Render(const DrawList& list, int logicalWidth, int logicalHeight, int width, int height,
                             std::string* error);
    // Encodes the PNG in memory and writes it through FileOutput: a failed write leaves no half
    // file, and only a regular file is replaced.
    static bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error);
    static bool SaveList(const DrawList& list, int width, int height, const std::string& path,
                         std::string* error);
};

}  // namespace frontend
