// nrbf_dump run as the developer runs it: a save file prints as a tree, and whatever
// is not a regular file is refused at once with a message instead of a hang or a crash.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/engine/base/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool finished = false;  // within the time allowed
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// The output goes to a file, not a pipe, so nobody has to read it while the child runs; a pipe
// that fills up would stall a long dump and look like a hang.
Outcome RunDump(const fs::path& file, const fs::path& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added, so stderr copies the stdout already
    // redirected; the other way round, error messages would miss the file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const std::string program = NRBF_DUMP;
    const std::string argument = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    // A failed spawn returns the defaults, finished false and exitCode -1, so it fails the tests'
    // first check.
    if (spawned != 0) return outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // WNOHANG makes waitpid return 0 while the child still runs, which leaves room to check the
    // clock between naps of 10 ms.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    outcome.finished = true;
    // A death by signal becomes 128 plus the signal number: an abort, signal 6 on Linux, gives 134
    // and cannot pass for the refusal's exit code 1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ostringstream text;
    text << std::ifstream(outputFile).rdbuf();
    outcome.output = text.str();
    return outcome;
}

TEST(NrbfDumpTest, ARunRecordPrintsAsATree) {
    engine::testing::TempFolder folder;
    const Outcome run = RunDump(fs::path(NRBF_FIXTURES) / "flingout_data.bin", folder.Path() / "out.txt");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("FlingoutData"), std::string::npos) << run.output;
}

TEST(NrbfDumpTest, WhatIsNotARegularFileIsRefusedAtOnce) {
    engine::testing::TempFolder folder;
    // No process opens this FIFO for writing, so a plain blocking open for reading would never
    // return.
    const fs::path fifo = folder.Path() / "player.gd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "it is a FIFO, not a regular file"},         // used to wait for a writer for good
        {folder.Path(), "it is a folder, not a regular file"},  // used to abort
        {"/dev/zero", "it is a device, not a regular file"},   // would be read without end
        {folder.Path() / "missing.gd", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // The cases share out.txt; O_TRUNC empties it on each run, so a message from the case
        // before cannot satisfy this one.
        const Outcome run = RunDump(c.file, folder.Path() / "out.txt");
        ASSERT_TRUE(run.finished) << "nrbf_dump did not end";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find("nrbf_dump: '" + c.file.string() + "': " + c.says), std::string::npos) << run.output;
    }
}

}  // namespace
