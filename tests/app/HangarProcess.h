#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    // The exit status, or 128 + the signal that ended the process.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built hangar executable with args in workDir; stdin is empty. A run that has not
// ended after timeoutSeconds of wall time is killed.
ProcessResult RunHangar(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                        unsigned timeoutSeconds = 120);

// Starts the built hangar executable with args in the background, its output discarded; the
// process id, or -1 when it could not start. The caller kills and reaps it.
int SpawnHangarQuietly(std::vector<std::string> args);

std::string ReadFile(const std::filesystem::path& file);

}  // namespace test
