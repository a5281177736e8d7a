/*
 * Carries one launch from its options to an exit code. Run goes through fixed stages: hooks,
 * checks that can refuse the launch, the data folder and its lock, process-wide settings, then the
 * runtime, its start scene, play and the outputs. A stage that can fail returns false with a text
 * in problem, which Run turns into one line on stderr and an exit code. Later stages rely on
 * members set by earlier ones: frontend_ by InstallHooks, script_ by CheckInputs and windowed_ by
 * CheckRunMode.
 */
#include "app/Launcher.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <random>

#include "app/GameScriptInput.h"
#include "app/HeadlessRunner.h"
#include "app/StateReport.h"
#include "app/scenes/SceneCatalog.h"
#include "engine/core/Application.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "platform/AndroidBridge.h"
#include "platform/CloudDocuments.h"
#include "platform/LaunchSettings.h"
#include "platform/Notifications.h"
#include "platform/ShareSheet.h"
#if HANGAR_WINDOW
#include "app/frontend/SdlFrontend.h"
#endif

namespace {
constexpr int kFailedExitCode = 1;
constexpr int kRefusedExitCode = 2;

// Hands the exit code back, so a caller can print the problem and leave in one return statement.
int Report(const std::string& problem, int exitCode) {
    std::cerr << "hangar: " << problem << '\n';
    return exitCode;
}

// The error_code form keeps a missing or unreadable path from throwing; it simply counts as no
// folder.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}
}  // namespace

Launcher::Launcher(LaunchOptions options) : options_(std::move(options)) {}

int Launcher::Run() {
    // Must come first: both checks below ask whether frontend_ exists.
    InstallHooks();
    std::string problem;
    if (!CheckInputs(problem) || !CheckRunMode(problem)) return Report(problem, kRefusedExitCode);
    if (!PrepareDataFolder(problem)) return Report(problem, kFailedExitCode);
    // PrepareDataFolder has just set the path that is locked here, so the two cannot swap. The
    // lock is a member and is held beyond this call. Failing to get it counts as a refusal (2),
    // while an unusable folder counts as a failure (1).
    if (!dataFolderLock_.Take(engine::Application::persistentDataPath(), problem))
        return Report(problem, kRefusedExitCode);
    ApplySettings();
    // The device hands the notification that opened the game over once, at start.
    platform::LaunchNotification::Current();
    // Until the board takes input, a fresh install's saves skip the disk's sync.
    engine::Preferences::BeginStartUp();
    // Seed, resource root and service settings are in place by now, so the runtime and the start
    // scene are built with them. MakeClock also needs windowed_ from CheckRunMode.
    engine::Runtime runtime(MakeClock());
    engine::Screen::SetResolution(options_.screenWidth, options_.screenHeight);
    SceneCatalog::RegisterAll(runtime.scenes());
    // The start scene's build commits with its first frame (PlaySession::Frame).
    engine::Preferences::BeginStartUpBatch();
    runtime.scenes().LoadSceneNow(SceneCatalog::kStartScene);
    const bool played = Play(runtime, problem);
    // Called before the result of Play is looked at, so the batch opened above is also ended after
    // a failed run or one that quit before its first frame. The outputs are written after it, and
    // not at all when play failed.
    engine::Preferences::EndStartUpBatch();
    if (!played || !WriteOutputs(runtime, problem)) return Report(problem, kFailedExitCode);
    return 0;
}

// The one place where the other sides of the app plug in: the window frontend, script input
// through the UI event system, and describers that add component fields to the state dump.
void Launcher::InstallHooks() {
    scriptInput_ = std::make_unique<GameScriptInput>();
#if HANGAR_WINDOW
    frontend_ = std::make_unique<frontend::SdlFrontend>();
#else
    frontend_ = nullptr;
#endif
    // The callback captures this and uses frontend_ when it is called, so the launcher must
    // outlive its use. Without a frontend no capture is installed.
    if (frontend_)
        platform::ShareSheet::InstallCapture([this](const std::filesystem::path& file, std::string& problem) {
            return frontend_->SaveScreenshot(file, problem);
        });
    // The describers of one game object write into the same JSON object. Where two of its
    // components set the same key, as Image and SpriteRenderer both do with "sprite", the later
    // component's value stays.
    treeDump_.AddDescriberFor<engine::Text>(
        [](const engine::Text& text, nlohmann::json& out) { out["text"] = text.plainText(); });
    treeDump_.AddDescriberFor<engine::Button>([](const engine::Button& button, nlohmann::json& out) {
        out["interactable"] = button.interactable();
    });
    treeDump_.AddDescriberFor<engine::Image>([](const engine::Image& image, nlohmann::json& out) {
        if (image.sprite) out["sprite"] = image.sprite->name;
    });
    treeDump_.AddDescriberFor<engine::Slider>(
        [](const engine::Slider& slider, nlohmann::json& out) { out["value"] = slider.value(); });
    treeDump_.AddDescriberFor<engine::SpriteRenderer>(
        [](const engine::SpriteRenderer& sprite, nlohmann::json& out) {
            // Without a sprite the key is left out, while the position is written either way.
            if (sprite.sprite) out["sprite"] = sprite.sprite->name;
            out["position"] =
                nlohmann::json::array({sprite.transform().position().x, sprite.transform().position().y});
        });
}

bool Launcher::FollowsStandardInput() const {
    // Compares the path as given: "-" means standard input, while "./-" is a different path and is
    // loaded as a file.
    return options_.scriptFile == "-";
}

bool Launcher::CheckInputs(std::string& problem) {
    // A script file is loaded whole before play, so a bad one is refused with exit code 2. One
    // from standard input is read during play and leaves script_ empty.
    if (!options_.scriptFile.empty() && !FollowsStandardInput()) {
        script_ = InputScript::Load(options_.scriptFile, problem);
        if (!script_) return false;
    }
    if (!options_.resourcesDir.empty() && !IsFolder(options_.resourcesDir)) {
        problem = "--resources: '" + options_.resourcesDir.string() + "' is not a folder";
        return false;
    }
    // Checked again when written; refusing here keeps a run from playing for nothing.
    for (const auto& [option, file] : {std::pair{"--dump-state", &options_.dumpStateFile},
                                       std::pair{"--screenshot", &options_.screenshotFile}}) {
        if (!file->empty() && !engine::FileOutput::CanWrite(*file, problem)) {
            problem = std::string(option) + ": " + problem;
            return false;
        }
    }
    // Play and WriteOutputs use frontend_ without a null check when a screenshot is asked for;
    // this refusal is what makes that valid.
    if (!options_.screenshotFile.empty() && !frontend_) {
        problem = "--screenshot is not available in this build: the window frontend is not built yet";
        return false;
    }
    return true;
}

bool Launcher::CheckRunMode(std::string& problem) {
    // Decided once here; MakeClock and Play both go by it.
    windowed_ = !options_.headless && frontend_;
    if (FollowsStandardInput() && !options_.headless) {
        // A window cannot wait on the driver's next line.
        problem = "--script -: a script from standard input needs --headless";
        return false;
    }
    if (options_.headless || frontend_) return true;
    // Neither --headless nor a window: with --seconds 5 the run goes on without a window after a
    // notice, without --seconds it is refused.
    if (!options_.seconds) {
        problem =
            "the window frontend is not built yet; use --headless, or give --seconds N to play without a "
            "window";
        return false;
    }
    std::cerr << "hangar: the window frontend is not built yet; playing without a window\n";
    return true;
}

bool Launcher::PrepareDataFolder(std::string& problem) const {
    std::filesystem::path folder =
        options_.dataDir.empty() ? engine::Application::persistentDataPath() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The cloud stands for another machine: wiping the data folder must not wipe it.
    if (!options_.cloudFile.empty()) {
        // Made absolute and canonical, so relative parts, ".." and links do not hide that one path
        // lies inside the other. The weak form also accepts a cloud file that does not exist yet.
        const auto cloud =
            std::filesystem::weakly_canonical(std::filesystem::absolute(options_.cloudFile), ec);
        const auto data = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
        // Compares whole path elements, not characters. With data /a/data, the cloud file
        // /a/data/c.json matches to the end of data and is refused, while /a/database/c.json
        // differs at the second name and passes.
        const auto [end, rest] = std::mismatch(data.begin(), data.end(), cloud.begin(), cloud.end());
        if (end == data.end()) {
            problem = "--cloud must lie outside the data folder '" + folder.string() + "'";
            return false;
        }
    }
    if (ec || !IsFolder(folder)) {
        problem = "cannot use data folder '" + folder.string() +
                  "': " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    // Set after the checks have passed, so a refused folder never becomes the application's data
    // path.
    engine::Application::SetPersistentDataPath(folder);
    return true;
}

void Launcher::ApplySettings() const {
    // Without --seed the start value comes from the system's random device, so launches differ.
    engine::Random::InitState(options_.seed ? *options_.seed : std::random_device{}());
    if (!options_.resourcesDir.empty()) engine::Resources::SetRoot(options_.resourcesDir);
    platform::LaunchSettings settings;
    settings.apiUrl = options_.apiUrl;
    settings.bundleUrl = options_.bundleUrl;
    platform::AndroidBridge::SetIntentData(options_.deepLink);
    settings.ntpHost = options_.ntpHost;
    settings.ntpPort = options_.ntpPort;
    settings.offline = options_.offline;
    settings.cloudFile = options_.cloudFile.string();
    platform::CloudDocuments::Install(std::make_shared<platform::CloudDocuments>(options_.cloudFile));
    // Moves settings away, so every field has to be filled before this line.
    platform::LaunchSettings::Set(std::move(settings));
}

// Headless runs go faster than the wall clock, so their device clock moves with frame time.
std::shared_ptr<engine::Clock> Launcher::MakeClock() const {
    // A given time wins even with a window: that run gets a manual clock too.
    if (options_.now) return std::make_shared<engine::ManualClock>(*options_.now);
    if (windowed_) return std::make_shared<engine::SystemClock>();
    return std::make_shared<engine::ManualClock>(std::chrono::system_clock::now());
}

bool Launcher::Play(engine::Runtime& runtime, std::string& problem) {
    const auto writeDump = [&runtime, this](const std::string& file, std::string& why) {
        return StateReport::Write(file, StateReport::Build(runtime, treeDump_), why);
    };
    // Done before a session exists, so no frame is played with the other way of measuring.
    // CheckInputs has made sure that frontend_ is set.
    if (!windowed_ && !options_.screenshotFile.empty()) frontend_->MeasureTextsAsDrawn();
    if (FollowsStandardInput()) {
        PlaySession session(runtime, *scriptInput_, std::cin, options_.seconds);
        session.SetDumpWriter([writeDump](const std::string& file, std::string& why) {
            // A failed dump prints no line here; the session logs the reason. The flush of
            // std::endl matters, since a driver waiting on a pipe would otherwise not see the line
            // yet.
            if (!writeDump(file, why)) return false;
            // The driver reads this line to know the dump is whole.
            std::cout << "dumped " << file << std::endl;
            return true;
        });
        HeadlessRunner(session).Run();
        // Empty when the lines simply ended or the script quit. A bad line leaves its text here
        // and makes Run return 1.
        problem = session.scriptError();
        return problem.empty();
    }
    // The session gets a pointer into script_, which outlives it, or null to play without a
    // script.
    PlaySession session(runtime, *scriptInput_, script_ ? &*script_ : nullptr, options_.seconds);
    session.SetDumpWriter(writeDump);
    if (windowed_) return frontend_->RunWindow(session, problem);
    HeadlessRunner(session).Run();
    return true;
}

bool Launcher::WriteOutputs(engine::Runtime& runtime, std::string& problem) {
    // A failed screenshot returns at once, so the state dump is not written either.
    if (!options_.screenshotFile.empty() && !frontend_->SaveScreenshot(options_.screenshotFile, problem))
        return false;
    if (options_.dumpStateFile.empty()) return true;
    return StateReport::Write(options_.dumpStateFile, StateReport::Build(runtime, treeDump_), problem);
}
