/*
 * Joins a game session to the window, the sound, the pictures and off-screen drawing. RunWindow
 * installs pictures and sound, gives the window its callbacks and takes the sound device out again
 * when the window is done. SaveScreenshot draws the current scenes once without a window. The
 * picture table and the measuring fonts are function statics, because what is installed globally
 * refers to them after the call has returned.
 */
#include "app/frontend/SdlFrontend.h"

#include "app/frontend/FontBook.h"
#include "app/frontend/MixerAudioDevice.h"
#include "app/frontend/PictureCache.h"
#include "app/frontend/PictureTable.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/Screenshot.h"
#include "app/frontend/SdlSession.h"
#include "app/frontend/Window.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/ui/TextMetrics.h"

namespace frontend {

namespace {
// Sound for the window run only; without an output the game plays silently on the null device.
std::shared_ptr<MixerAudioDevice> OpenSound(const SdlSession& audio) {
    // Starts as the audio session's own error, which is the reason logged when Open is not
    // reached.
    std::string problem = audio.error();
    std::shared_ptr<MixerAudioDevice> mixer = audio.ok() ? MixerAudioDevice::Open(problem) : nullptr;
    if (!mixer) engine::Debug::LogWarning("Playing without sound: " + problem);
    return mixer;
}

// The picture table, installed once per process when the picture font opens; without the font
// the game says so once and draws its plain shapes.
void InstallPictures() {
    static bool tried = false;
    if (tried) return;
    // Set before the attempt, so a failure is not tried or logged again.
    tried = true;
    SdlSession fonts(0);
    std::string problem = fonts.error();
    if (!fonts.ok() || !PictureCache::FontAvailable(problem)) {
        engine::Debug::LogWarning("Drawing without pictures: " + problem);
        return;
    }
    static const PictureTable table = PictureTable::LoadShipped();
    PictureTable::Install(&table);
}
}  // namespace

bool SdlFrontend::RunWindow(PlaySession& session, std::string& error) {
    InstallPictures();
    SdlSession audio(SDL_INIT_AUDIO);
    std::shared_ptr<MixerAudioDevice> mixer = OpenSound(audio);
    if (mixer) engine::AudioDevice::Install(mixer);
    WindowOptions options;
    options.logicalWidth = engine::Screen::width;
    options.logicalHeight = engine::Screen::height;
    // Halving both sides opens a smaller window of the same shape.
    options.windowWidth = engine::Screen::width / 2;
    options.windowHeight = engine::Screen::height / 2;
    options.step = [&session](double seconds) { session.Frame(seconds); };
    options.drawFrame = SceneDrawer::Draw;
    // The callback keeps its own share of the mixer; without one it does nothing.
    options.awayChanged = [mixer](bool away) {
        if (mixer && away) mixer->Suspend();
        if (mixer && !away) mixer->Unsuspend();
    };
    bool shown = frontend::RunWindow(session.runtime(), options, error);
    // Taken out before this function ends, because the audio session the mixer plays through ends
    // with it.
    if (mixer) engine::AudioDevice::Install(nullptr);
    return shown;
}

void SdlFrontend::MeasureTextsAsDrawn() {
    // Built before the fonts and therefore destroyed after them. Being static, both can be used by
    // the installed functions without a capture.
    static SdlSession session(0);
    if (!session.ok()) return;
    static FontBook fonts;
    engine::TextMetrics::Install(
        [](std::string_view line, int size, bool bold) {
            return fonts.LayoutExtent(std::string(line), size, bold).width;
        },
        [](int size) { return fonts.LayoutExtent(" ", size, false).lineHeight; });
}

bool SdlFrontend::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    InstallPictures();
    DrawList list;
    SceneDrawer::Draw(list);
    return Screenshot::SaveList(list, engine::Screen::width, engine::Screen::height, file.string(), &error);
}

}  // namespace frontend
