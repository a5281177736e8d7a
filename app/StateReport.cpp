#include "app/StateReport.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"

nlohmann::json StateReport::Build(engine::Runtime& runtime, const TreeDump& tree) {
    engine::SceneManager& scenes = runtime.scenes();
    return {
        {"scene", scenes.GetActiveScene().name()},
        {"now", engine::ToIso8601(runtime.clock().UtcNow())},
        {"tree", tree.DescribeRoots(scenes.GetActiveScene())},
        {"kept", tree.DescribeRoots(scenes.keptScene())},
        {"state", engine::StateDump::Collect()},
    };
}

bool StateReport::Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!out) {
            error = "cannot write '" + temporary.string() + "': " + std::strerror(errno);
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write '" + file.string() + "': " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}
