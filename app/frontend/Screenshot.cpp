/*
 * Paints a DrawList into a surface in memory and saves that surface as a PNG. SaveList runs Render
 * and then SavePng, stopping at the first failure with the reason in the caller's error string.
 * The surface owns itself and outlives the renderer that painted it.
 */
#include "app/frontend/Screenshot.h"

#include <SDL_image.h>

#include <string>

#include "app/frontend/SdlRenderer.h"
#include "app/frontend/SdlSession.h"
#include "engine/core/FileOutput.h"

namespace frontend {
namespace {
// The caller may pass no error string; the false result lets a failing check return this call
// directly.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// An SDL stream that appends what is written to a string, so the whole picture is encoded before
// anything reaches the disk.
SDL_RWops* MemorySink(std::string& bytes) {
    // The stream borrows the string, which has to outlive it.
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) return nullptr;
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &bytes;
    sink->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    sink->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
        // Only the end is a position: the sink appends.
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        // Asking for the current position, or going to where the stream already stands, succeeds;
        // moving back is an error.
        if (whence == RW_SEEK_SET && offset == size) return size;
        return SDL_SetError("the screenshot sink only appends");
    };
    sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    sink->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        // The stream contract counts objects, not bytes, so count is returned although size *
        // count bytes were added.
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->close = [](SDL_RWops* self) -> int {
        // Just the stream is freed; the encoded bytes stay with the caller.
        SDL_FreeRW(self);
        return 0;
    };
    return sink;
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
        // The painter holds textures made by this renderer, so its scope has to end before the
        // renderer is destroyed.
        SdlRenderer painter(renderer);
        painter.Draw(list, ScreenMapping(logicalWidth, logicalHeight, width, height));
        // Drawing calls may still be queued; presenting carries them out on the surface.
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool Screenshot::SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    std::string png;
    SDL_RWops* sink = MemorySink(png);
    if (!sink) return Fail(error, std::string("cannot encode the screenshot: ") + SDL_GetError());
    // The 1 hands the sink over to be closed by the save call, so it is not closed here.
    if (IMG_SavePNG_RW(surface, sink, 1) != 0)
        return Fail(error, "cannot encode the screenshot " + path + ": " + IMG_GetError());
    std::string problem;
    if (!engine::FileOutput::Write(path, png, problem)) return Fail(error, "screenshot: " + problem);
    return true;
}

bool Screenshot::SaveList(const DrawList& list, int width, int height, const std::string& path,
                          std::string* error) {
    // Equal logical and output sizes give scale 1 and no bars.
    SurfacePtr surface = Render(list, width, height, width, height, error);
    return surface && SavePng(surface.get(), path, error);
}

}  // namespace frontend
