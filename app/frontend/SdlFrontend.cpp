#include "app/frontend/SdlFrontend.h"

#include "app/frontend/SceneDrawer.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/Window.h"
#include "engine/core/Screen.h"

namespace frontend {

bool SdlFrontend::RunWindow(PlaySession& session, std::string& error) {
    WindowOptions options;
    options.step = [&session](double seconds) { session.Frame(seconds); };
    options.drawFrame = SceneDrawer::Draw;
    return frontend::RunWindow(session.runtime(), options, error);
}

bool SdlFrontend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    DrawList list;
    SceneDrawer::Draw(list);
    return Screenshot::SaveList(list, engine::Screen::width, engine::Screen::height, file.string(), &error);
}

}  // namespace frontend
