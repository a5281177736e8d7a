#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/TreeDump.h"

namespace engine {
class Runtime;
}

// What --dump-state writes at exit: {"scene", "now", "tree", "kept", "state"}. Times are
// ISO-8601 UTC.
class StateReport {
  public:
    static nlohmann::json Build(engine::Runtime& runtime, const TreeDump& tree);
    // Through a temporary file and a rename (FileOutput), so a reader never sees half a report.
    static bool Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error);
};
