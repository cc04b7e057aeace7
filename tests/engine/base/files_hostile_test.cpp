// The data folder against careless users and hostile names: NUL bytes inside
// names, FIFOs where files should be, and temporary files left by killed writes.

#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/engine/base/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace engine {
namespace {

class FilesHostileTest : public ::testing::Test {
protected:
    void SetUp() override { Files::SetDataFolder(_folder.Path()); }
    // Detaches Files from the folder before the _folder member is destroyed.
    void TearDown() override { Files::SetDataFolder({}); }

    // Writes through the standard library instead of Files, so a test can plant files under names
    // and in places of its own choosing. Missing parent folders are created.
    void Put(const std::string& name, const std::string& text) const {
        fs::create_directories((_folder.Path() / name).parent_path());
        std::ofstream(_folder.Path() / name, std::ios::binary) << text;
    }
    bool Has(const std::string& name) const { return fs::exists(_folder.Path() / name); }

    testing::TempFolder _folder;
};

// A pid no process has: a child that has already been reaped.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit leaves without flushing stdio buffers or running exit handlers copied from the test
    // process, which would otherwise take effect twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The waitpid above matters: until it is reaped, an exited child remains a zombie and its pid
    // still counts as existing.
    return child;
}

TEST_F(FilesHostileTest, NamesHoldingNulAreRefusedByEveryEntryPoint) {
    Put("player.gd", "progress");
    Put("inside/keep.txt", "x");
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The s suffix makes strings that keep the bytes after the NUL. Passed on to a system call,
    // such a name would end at the NUL, so "player.gd\0.bak" would act on player.gd itself.
    const std::vector<Case> cases = {
        {"WriteText", [] { Files::WriteText("player.gd\0.bak"s, "overwritten"); }},
        {"WriteAll", [] { Files::WriteAll("player.gd\0"s, {}); }},
        {"ReadAll", [] { Files::ReadAll("player.gd\0.png"s); }},
        {"ReadText", [] { Files::ReadText("player.gd\0"s); }},
        {"Exists", [] { Files::Exists("player.gd\0.bak"s); }},
        {"Delete", [] { Files::Delete("player.gd\0.bak"s); }},
        {"Rename", [] { Files::Rename("player.gd\0.x"s, "moved"); }},
        {"Rename to", [] { Files::Rename("inside/keep.txt", "player.gd\0.x"s); }},
        {"CreateFolder", [] { Files::CreateFolder("new\0"s); }},
        {"ListFiles", [] { Files::ListFiles("..\0"s); }},
        {"GetFileTime", [] { Files::GetFileTime("player.gd\0"s); }},
        {"absolute", [&] { Files::WriteText((_folder.Path() / "player.gd").string() + "\0.bak"s, "overwritten"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const FileError& error) {
            // The message has to name the NUL, otherwise a FileError with an unrelated cause, such
            // as a missing file, would pass for a refusal.
            EXPECT_NE(std::string(error.what()).find("NUL"), std::string::npos) << error.what();
        }
    }
    // The refusals must come before any effect: neither file may have been overwritten, deleted or
    // renamed.
    EXPECT_EQ(Files::ReadText("player.gd"), "progress");
    EXPECT_TRUE(Has("inside/keep.txt"));
}

TEST_F(FilesHostileTest, ReadingAFifoFailsAtOnceInsteadOfWaitingForAWriter) {
    const fs::path fifo = _folder.Path() / "player.gd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, so the read runs on its
    // own thread, where the test can time it out.
    auto read = std::async(std::launch::async, [] {
        try {
            Files::ReadAll("player.gd");
            return std::string("read");
        } catch (const FileError& error) {
            return std::string(error.what());
        }
    });
    if (read.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
        // Release the blocked reader so the test can end, then fail.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing succeeds only while a reader has the FIFO open. Opening
        // and closing it lets the reader go on to end of file; without that, the destructor of the
        // std::async future would wait forever.
        if (writer >= 0) ::close(writer);
        FAIL() << "the read waited on the FIFO";
    }
    EXPECT_NE(read.get().find("not a regular file"), std::string::npos);
}

TEST_F(FilesHostileTest, TemporaryFilesOfDeadWritersAreRemovedWhenTheFolderIsChosen) {
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    // The parent process serves as a running process other than this one.
    const std::string live = std::to_string(::getppid());
    // The names the sweep should match: a dot, the target's name, the writer's pid, a dash and a
    // number, then ".partial". They lie in the data folder itself or one folder below.
    const std::vector<std::string> stale = {
        ".player.gd." + dead + "-0.partial",
        ".preferences.json." + dead + "-17.partial",
        "Replays/.run 3.rpl." + dead + "-2.partial",
    };
    // Each name misses one condition for removal: the pid is alive, the pattern does not fit
    // (".x." has a pid but no dash and number), or the file lies too deep.
    const std::vector<std::string> kept = {
        ".player.gd." + self + "-0.partial",    // this process may be writing it now
        ".player.gd." + live + "-4.partial",    // so may a running one
        "notes.partial",                         // not a name the writer makes
        ".x." + dead + ".partial",
        "player.gd",
        "Replays/a/deeper/.run.rpl." + dead + "-1.partial",  // only the folder and its children
    };
    for (const auto& name : stale) Put(name, "half");
    for (const auto& name : kept) Put(name, "keep");

    Files::SetDataFolder({});
    // SetUp chose this folder while it was still empty. Choosing it again runs the sweep over the
    // files planted since.
    Files::SetDataFolder(_folder.Path());
    for (const auto& name : stale) EXPECT_FALSE(Has(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Has(name)) << name;
    // Zero, because choosing the folder has already removed what a direct call would find.
    EXPECT_EQ(Files::RemoveStaleTemporaryFiles(""), 0u);
}

TEST_F(FilesHostileTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    Put("player.gd", "first");
    const fs::path a = Files::KeepAside("player.gd");
    Put("player.gd", "second");
    // The same name is set aside twice in quick succession, so the suffix must differ even when
    // little or no time has passed between the calls.
    const fs::path b = Files::KeepAside("player.gd");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.string().starts_with("player.gd.unreadable-")) << a;
    // KeepAside returns a path relative to the data folder, so it can be passed straight back to
    // Files.
    EXPECT_EQ(Files::ReadText(a), "first");
    EXPECT_EQ(Files::ReadText(b), "second");
    // The file is moved, not copied, which leaves the original name free for a new one.
    EXPECT_FALSE(Files::Exists("player.gd"));
}

}  // namespace
}  // namespace engine
