#pragma once
// The C# reference programs of the stream format (tests/nrbf_reference/*.cs): built with
// Mono's compiler and run under Mono by the tests that hold our files against the ones
// BinaryFormatter writes and reads, both ways.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace enginetest {

/// The bytes of a file; a failure of the calling test (and no bytes) when it cannot be opened.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` to `path`, replacing what was there.
inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// One reference program, compiled once from sources in tests/nrbf_reference into a
/// fresh temporary folder, which goes with the object.
class MonoReference {
public:
    /// Compiles `sources` (file names in tests/nrbf_reference) into `<program>.exe`. A
    /// missing Mono or a failed compile is kept in SetupError, never thrown.
    MonoReference(const std::string& program, const std::vector<std::string>& sources)
        : _exe(_folder.Path() / (program + ".exe")) {
        if (std::system("command -v mcs >/dev/null && command -v mono >/dev/null") != 0) {
            _setupError = "Mono is not installed: run tools/setup.sh (packages mono-mcs, mono-runtime)";
            return;
        }
        std::string command = "mcs -nologo -out:" + _exe.string();
        for (const std::string& source : sources)
            command += " " + std::string(FLING_SOURCE_DIR) + "/tests/nrbf_reference/" + source;
        command += " > " + (_folder.Path() / "mcs.log").string() + " 2>&1";
        if (std::system(command.c_str()) != 0)
            _setupError = "mcs failed to build the reference program: " + Text(_folder.Path() / "mcs.log");
    }
    MonoReference(const MonoReference&) = delete;
    MonoReference& operator=(const MonoReference&) = delete;

    /// Why the program cannot run (Mono missing, the compile failed); empty when it can.
    const std::string& SetupError() const { return _setupError; }

    /// A new empty folder `name` in the program's own, for the files of one run.
    std::filesystem::path Scratch(const std::string& name) const {
        const std::filesystem::path dir = _folder.Path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    /// Runs the program with `mode` on `dir`; its exit status, -1 when it did not exit.
    int Run(const std::string& mode, const std::filesystem::path& dir) const {
        const std::string command = "mono " + _exe.string() + " " + mode + " " + dir.string() + " > " +
                                    (_folder.Path() / "mono.log").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// What the last run printed, for the message of a failed run.
    std::string RunLog() const { return Text(_folder.Path() / "mono.log"); }

private:
    static std::string Text(const std::filesystem::path& path) {
        const std::vector<std::uint8_t> bytes = ReadBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    TempFolder _folder;
    std::filesystem::path _exe;
    std::string _setupError;
};

/// A suite around one reference program, built once for the suite; each of its tests
/// fails with the reason when the program cannot run. `Program` names the program and
/// its sources:
///   struct LevelProgram {
///       static constexpr const char* Name = "NrbfReference";
///       static std::vector<std::string> Sources() { return {"NrbfReference.cs", "LevelReference.cs"}; }
///   };
///   using LevelFileMonoTest = enginetest::MonoReferenceTest<LevelProgram>;
template <class Program>
class MonoReferenceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { _reference = std::make_unique<MonoReference>(Program::Name, Program::Sources()); }
    static void TearDownTestSuite() { _reference.reset(); }
    void SetUp() override {
        if (!_reference->SetupError().empty()) FAIL() << _reference->SetupError();
    }

    /// The suite's program.
    static const MonoReference& Reference() { return *_reference; }

private:
    static inline std::unique_ptr<MonoReference> _reference;
};

}  // namespace enginetest
