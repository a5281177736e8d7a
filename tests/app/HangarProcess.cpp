/*
 * Starts the game under test in two ways. RunHangar forks, sends the child's output to files in
 * the work folder, waits for the end and turns the status and files into a result.
 * SpawnHangarQuietly returns at once and leaves the process to its caller. Because files and not
 * pipes take the output, a talkative child cannot block on a full pipe while the parent waits.
 */
#include "app/HangarProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {
namespace {

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecChild(const std::vector<char*>& argv, const std::filesystem::path& workDir,
                            const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                            unsigned timeoutSeconds) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The files are opened before chdir, so a relative work folder still resolves against the
    // caller's directory. Status 126 means that this setup failed, 127 below that exec did.
    if (in < 0 || out < 0 || err < 0 || chdir(workDir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // The alarm survives exec, so a run that hangs is killed without the test waiting on a timer.
    alarm(timeoutSeconds);
    execv(HANGAR_EXECUTABLE, argv.data());
    _exit(127);
}

}  // namespace

int SpawnHangarQuietly(std::vector<std::string> args) {
    // The program name goes in before the pointers are taken, because the insertion can move the
    // strings and leave earlier pointers dangling.
    args.insert(args.begin(), HANGAR_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, HANGAR_EXECUTABLE, &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProcessResult RunHangar(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                        unsigned timeoutSeconds) {
    std::filesystem::path outFile = workDir / ".hangar-stdout";
    std::filesystem::path errFile = workDir / ".hangar-stderr";
    // Built before the fork, since allocating memory in the child is not async-signal-safe.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HANGAR_EXECUTABLE));
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) ExecChild(argv, workDir, outFile, errFile, timeoutSeconds);
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so the wait is
    // repeated.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    ProcessResult result;
    // A run ended by the alarm dies of SIGALRM, signal 14, and so reports 142.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

}  // namespace test
