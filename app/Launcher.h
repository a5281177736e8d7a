#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/DataFolderLock.h"
#include "app/Frontend.h"
#include "app/InputScript.h"
#include "app/LaunchOptions.h"
#include "app/ScriptInput.h"
#include "app/TreeDump.h"

// Turns checked launch options into a run: checks the files, prepares the data folder,
// starts the runtime on the start scene, plays, and writes what was asked for at exit.
class Launcher {
  public:
    explicit Launcher(LaunchOptions options);
    // The process exit code: 0 played, 1 failed while running, 2 refused before anything ran.
    int Run();

  private:
    void InstallHooks();
    // The script comes from standard input as a driver writes it.
    bool FollowsStandardInput() const;
    bool CheckInputs(std::string& problem);
    bool CheckRunMode(std::string& problem);
    bool PrepareDataFolder(std::string& problem) const;
    void ApplySettings() const;
    std::shared_ptr<engine::Clock> MakeClock() const;
    bool Play(engine::Runtime& runtime, std::string& problem);
    bool WriteOutputs(engine::Runtime& runtime, std::string& problem);

    LaunchOptions options_;
    DataFolderLock dataFolderLock_;
    std::unique_ptr<ScriptInput> scriptInput_;
    std::unique_ptr<Frontend> frontend_;
    TreeDump treeDump_;
    std::optional<InputScript> script_;
    bool windowed_ = false;
};
