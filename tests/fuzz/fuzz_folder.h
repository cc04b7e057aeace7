#pragma once
// A scratch folder per fuzz process, for targets whose reader takes a file: the
// input is written there and read back the way the game reads it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

/// "<base>/fling-<name>-fuzz-<pid>", made on each call and removed when the process
/// ends normally (a crash leaves it to look at). Memory-backed when the machine has
/// /dev/shm: the game's writers sync every file they replace.
inline std::filesystem::path FuzzFolder(std::string_view name) {
    // Each folder made, removed at exit; runs add up in memory otherwise.
    struct Removal {
        std::filesystem::path path;
        ~Removal() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static std::vector<Removal> removals;
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path();
    auto path = base / ("fling-" + std::string(name) + "-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    removals.push_back({path});
    return path;
}

/// Removes everything inside `folder`, leaving the folder.
inline void EmptyFuzzFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

/// The bytes as the text of a file.
inline std::string_view FuzzText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes the text as the file `folder`/`name`, making its folders (resource files,
/// which the game only reads).
inline void WriteFuzzFile(const std::filesystem::path& folder, const std::string& name, std::string_view text) {
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}
