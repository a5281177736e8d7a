#include "engine/core/FileOutput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "app/HangarProcess.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The check is made again at the write: a target that turned into a link or a device since the
// run began is refused then, and what it points at is left alone.
TEST(FileOutput, WritesOnlyARegularFileOrANewOneAndLeavesNothingBeside) {
    test::TempDir dir;
    const fs::path kept = dir.path() / "kept.txt";
    std::ofstream(kept) << "kept";
    fs::create_symlink(kept, dir.path() / "link");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path target;
        bool written;
    };
    const Case cases[] = {
        {dir.path() / "new.txt", true},
        {dir.path() / "older.txt", true},
        {dir.path() / "link", false},
        {dir.path() / "fifo", false},
        {"/dev/null", false},
        {"/proc/self/comm", false},
        {"/proc/self/new.txt", false},
        {dir.path(), false},
        {dir.path() / "no" / "such.txt", false},
    };
    std::ofstream(dir.path() / "older.txt") << "an older and longer text";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        std::string problem;
        // The check made before a run starts refuses the same targets.
        EXPECT_EQ(engine::FileOutput::CanWrite(c.target, problem), c.written) << problem;
        problem.clear();
        EXPECT_EQ(engine::FileOutput::Write(c.target, "fresh", problem), c.written) << problem;
        if (c.written)
            EXPECT_EQ(test::ReadFile(c.target), "fresh");
        else
            EXPECT_NE(problem.find(c.target.string()), std::string::npos) << problem;
    }
    EXPECT_EQ(test::ReadFile(kept), "kept");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
