#include "app/frontend/SdlFrontend.h"

#include <algorithm>

#include "app/frontend/MixerAudioDevice.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/Window.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"

namespace frontend {

namespace {
// Sound for the window run only; without an output the game plays silently on the null device.
std::shared_ptr<MixerAudioDevice> OpenSound(const SdlSession& audio) {
    std::string problem = audio.error();
    std::shared_ptr<MixerAudioDevice> mixer = audio.ok() ? MixerAudioDevice::Open(problem) : nullptr;
    if (!mixer) engine::Debug::LogWarning("Playing without sound: " + problem);
    return mixer;
}
}  // namespace

bool SdlFrontend::RunWindow(PlaySession& session, std::string& error) {
    SdlSession audio(SDL_INIT_AUDIO);
    std::shared_ptr<MixerAudioDevice> mixer = OpenSound(audio);
    if (mixer) engine::AudioDevice::Install(mixer);
    WindowOptions options;
    options.logicalWidth = engine::Screen::width;
    options.logicalHeight = engine::Screen::height;
    options.windowHeight = options.windowWidth * options.logicalHeight / std::max(options.logicalWidth, 1);
    options.step = [&session](double seconds) { session.Frame(seconds); };
    options.drawFrame = SceneDrawer::Draw;
    options.awayChanged = [mixer](bool away) {
        if (mixer && away) mixer->Suspend();
        if (mixer && !away) mixer->Unsuspend();
    };
    bool shown = frontend::RunWindow(session.runtime(), options, error);
    if (mixer) engine::AudioDevice::Install(nullptr);
    return shown;
}

bool SdlFrontend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    DrawList list;
    SceneDrawer::Draw(list);
    return Screenshot::SaveList(list, engine::Screen::width, engine::Screen::height, file.string(), &error);
}

}  // namespace frontend
