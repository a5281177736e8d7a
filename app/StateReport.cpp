/*
 * Gathers scene, time, seed, object trees and collected state into one JSON object and writes it
 * as indented text through FileOutput.
 */
#include "app/StateReport.h"

#include "engine/core/Clock.h"
#include "engine/core/FileOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"

nlohmann::json StateReport::Build(engine::Runtime& runtime, const TreeDump& tree) {
    engine::SceneManager& scenes = runtime.scenes();
    return {
        {"scene", scenes.GetActiveScene().name()},
        {"now", engine::ToIso8601(runtime.clock().UtcNow())},
        // Played again with --seed, a run draws the same.
        {"seed", engine::Random::Seed()},
        {"tree", tree.DescribeRoots(scenes.GetActiveScene())},
        {"kept", tree.DescribeRoots(scenes.keptScene())},
        {"state", engine::StateDump::Collect()},
    };
}

bool StateReport::Write(const std::filesystem::path& file, const nlohmann::json& report, std::string& error) {
    // Indents by two spaces and keeps non-ASCII text as it is. Invalid UTF-8, for example in an
    // object's name, becomes a replacement character; the default handler would throw instead.
    return engine::FileOutput::Write(
        file, report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n', error);
}
