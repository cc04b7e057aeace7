// The data folder against careless users and hostile names: NUL bytes inside
// names, FIFOs and devices where files should be, and temporary files left by killed
// writes.

#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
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
    const std::string live = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".player.gd." + dead + "-0.partial",
        ".preferences.json." + dead + "-17.partial",
        "Replays/.run 3.rpl." + dead + "-2.partial",
        ".player.gd." + dead + "-3-0123456789abcdef.partial",
        // A dead instance that ran under this pid (a container's pid namespace): no
        // write of this process has it open.
        ".player.gd." + self + "-0.partial",
        ".player.gd." + self + "-5-00000000000000aa.partial",
    };
    const std::vector<std::string> kept = {
        ".player.gd." + live + "-4.partial",    // a running process may be writing it
        ".player.gd." + live + "-4-0123456789abcdef.partial",
        ".player.gd." + dead + "-4-NotHex.partial",
        "notes.partial",                         // not a name the writer makes
        ".x." + dead + ".partial",
        "player.gd",
        "Replays/a/deeper/.run.rpl." + dead + "-1.partial",  // only the folder and its children
    };
    for (const auto& name : stale) Put(name, "half");
    for (const auto& name : kept) Put(name, "keep");

    Files::SetDataFolder({});
    Files::SetDataFolder(_folder.Path());
    for (const auto& name : stale) EXPECT_FALSE(Has(name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Has(name)) << name;
    EXPECT_EQ(Files::RemoveStaleTemporaryFiles(""), 0u);
}

// The name the next write of `file` will try, from the one a write uses now: the
// counter after "<pid>-" goes up by `ahead`, the rest stays.
class NextTemporaryName {
public:
    explicit NextTemporaryName(const fs::path& folder) : _folder(folder) {}

    // Writes `file` once and notes the temporary name it used.
    void Observe(const std::string& file) {
        Files::SetWriteFaultHook([&](WriteStage stage, std::size_t) {
            if (stage != WriteStage::Write) return false;
            for (const auto& entry : fs::directory_iterator(_folder))
                if (entry.path().filename().string().ends_with(".partial")) _seen = entry.path().filename().string();
            return false;
        });
        Files::WriteText(file, "observed");
        Files::SetWriteFaultHook({});
    }

    std::string Ahead(int ahead) const {
        const std::string pid = "." + std::to_string(::getpid()) + "-";
        const auto start = _seen.find(pid);
        if (start == std::string::npos) return {};
        const auto digits = start + pid.size();
        auto end = digits;
        while (end < _seen.size() && std::isdigit(static_cast<unsigned char>(_seen[end]))) ++end;
        const auto counter = std::stoull(_seen.substr(digits, end - digits));
        return _seen.substr(0, digits) + std::to_string(counter + ahead) + _seen.substr(end);
    }

private:
    fs::path _folder;
    std::string _seen;
};

TEST_F(FilesHostileTest, LeftoversOfAnInstanceUnderThisPidNeverBlockASave) {
    // A kill -9 left the temporary files of the writes to come; the game starts again
    // under the same pid, as it always does in a container.
    struct Case {
        const char* what;
        bool chooseFolderAgain;  // the start-up sweep runs before the save
    };
    for (const Case c : {Case{"swept at start", true}, Case{"stepped past on a clash", false}}) {
        SCOPED_TRACE(c.what);
        NextTemporaryName next(_folder.Path());
        next.Observe("player.gd");
        std::vector<std::string> leftovers;
        for (int ahead = 1; ahead <= 3; ++ahead) leftovers.push_back(next.Ahead(ahead));
        for (const auto& name : leftovers) {
            ASSERT_FALSE(name.empty());
            Put(name, "half a record");
        }
        if (c.chooseFolderAgain) Files::SetDataFolder(_folder.Path());

        EXPECT_NO_THROW(Files::WriteText("player.gd", "the new record"));
        EXPECT_EQ(Files::ReadText("player.gd"), "the new record");
        for (const auto& name : leftovers) EXPECT_EQ(Has(name), !c.chooseFolderAgain) << name;
        for (const auto& name : leftovers) fs::remove(_folder.Path() / name);
    }
}

TEST_F(FilesHostileTest, TheSweepSparesAWriteOfThisProcessThatIsUnderWay) {
    // Tests and --data-dir choose the folder again while the save thread may write.
    std::size_t removed = 1;
    Files::SetWriteFaultHook([&](WriteStage stage, std::size_t written) {
        if (stage == WriteStage::Write && written == 0) {
            removed = Files::RemoveStaleTemporaryFiles("");
            Files::SetDataFolder(_folder.Path());
        }
        return false;
    });
    EXPECT_NO_THROW(Files::WriteText("player.gd", "whole"));
    Files::SetWriteFaultHook({});
    EXPECT_EQ(removed, 0u);
    EXPECT_EQ(Files::ReadText("player.gd"), "whole");
}

TEST_F(FilesHostileTest, AWriteOverSomethingOtherThanAFileIsRefusedAndLeavesItAlone) {
    // `--screenshot /dev/full` once replaced the device node with a picture.
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
        fs::file_type kind;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, fs::file_type::fifo, "a FIFO"},
        {"a socket",
         [](const fs::path& p) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);
             return bound;
         },
         fs::file_type::socket, "a socket"},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, fs::file_type::directory, "a folder"},
        // /dev/full's own numbers; only root may make the node: elsewhere the case is passed over.
        {"a device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0; },
         fs::file_type::character, "a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = _folder.Path() / "shot.png";
        const bool made = c.make(target);
        if (!made && c.kind == fs::file_type::character) continue;
        ASSERT_TRUE(made);
        try {
            Files::WriteText(target, "a picture");
            ADD_FAILURE() << "the write replaced it";
        } catch (const FileError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("shot.png"), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("it is ") + c.named + ", not a regular file"), std::string::npos) << text;
        }
        EXPECT_EQ(fs::symlink_status(target).type(), c.kind);
        EXPECT_EQ(std::distance(fs::directory_iterator(_folder.Path()), fs::directory_iterator()), 1)
            << "no temporary file is left";
        fs::remove(target);
    }
    // A symbolic link is replaced itself, as before; what it points to stays.
    Put("elsewhere", "kept");
    fs::create_symlink(_folder.Path() / "elsewhere", _folder.Path() / "link");
    Files::WriteText("link", "written");
    EXPECT_EQ(fs::symlink_status(_folder.Path() / "link").type(), fs::file_type::regular);
    EXPECT_EQ(Files::ReadText("elsewhere"), "kept");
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
