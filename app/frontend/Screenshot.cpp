#include "app/frontend/Screenshot.h"

#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"

namespace frontend {
namespace {
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
}  // namespace

SurfacePtr Screenshot::Render(const DrawList& list, int logicalWidth, int logicalHeight, int width,
                              int height, std::string* error) {
    // No alpha channel: blending would leave it below opaque, and a screenshot is opaque.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888),
                       SDL_FreeSurface);
    if (!surface) {
        Fail(error, std::string("cannot make a picture surface: ") + SDL_GetError());
        return surface;
    }
    SdlSession session(0);
    if (!session.ok()) {
        Fail(error, session.error());
        return SurfacePtr(nullptr, SDL_FreeSurface);
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    if (!renderer) {
        Fail(error, std::string("cannot draw off-screen: ") + SDL_GetError());
        return SurfacePtr(nullptr, SDL_FreeSurface);
    }
    {
        SdlRenderer painter(renderer);
        painter.Draw(list, ScreenMapping(logicalWidth, logicalHeight, width, height));
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool Screenshot::SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::filesystem::path target(path);
    std::filesystem::path temp = target;
    temp += ".part";
    if (IMG_SavePNG(surface, temp.string().c_str()) != 0) {
        std::string reason = IMG_GetError();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return Fail(error, "cannot write the screenshot " + path + ": " + reason);
    }
    std::error_code ec, ignored;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ignored);
        return Fail(error, "cannot write the screenshot " + path + ": " + ec.message());
    }
    return true;
}

bool Screenshot::SaveList(const DrawList& list, int width, int height, const std::string& path,
                          std::string* error) {
    SurfacePtr surface = Render(list, width, height, width, height, error);
    return surface && SavePng(surface.get(), path, error);
}

}  // namespace frontend
