// The floors of the build: a folder includes only from its own floor or below; a lower
// floor reaches a higher one only through an interface the higher one installs. This
// reads every source file's includes, so an upward include fails here before it can
// become a link-order cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

/// One floor: the folder it holds (the longest matching prefix wins) and its height.
/// Folders of one height are side by side and do not include each other.
struct Floor {
    const char* folder;
    int height;
};

// Lowest first. The game program (app/main.cpp) stands above them all.
const Floor Floors[] = {
    {"engine/", 0},       {"foundation/", 1}, {"ui/", 2},     {"net/protocol/", 2}, {"replay/", 3},
    {"gameplay/", 4},     {"app/", 5},        {"replay/viewer/", 6}, {"editor/", 7}, {"net/", 8},
    {"game/", 9},
};
const char* const Program = "app/main.cpp";

std::optional<Floor> FloorOf(const std::string& path) {
    std::optional<Floor> best;
    for (const Floor& floor : Floors) {
        const std::string folder = floor.folder;
        if (path.compare(0, folder.size(), folder) == 0 && (!best || folder.size() > std::string(best->folder).size()))
            best = floor;
    }
    return best;
}

/// "file:line includes target" for every include that climbs or crosses to a side floor.
std::vector<std::string> UpwardIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> found;
    for (const Floor& floor : Floors) {
        const fs::path dir = root / floor.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::optional<Floor> own = FloorOf(file);
            // Each file is read once, under its own (longest) floor.
            if (!own || std::string(own->folder) != floor.folder || file == Program) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                const std::string target = match[1];
                const std::optional<Floor> to = FloorOf(target);
                if (!to || std::string(to->folder) == own->folder) continue;
                if (to->height < own->height) continue;
                found.push_back(file + ":" + std::to_string(number) + " includes " + target);
            }
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

TEST(IncludeFloorsTest, NoFolderIncludesAHigherOrSideFloor) {
    // FLING_FLOORS_ROOT checks another checkout (a scratch copy) instead of this one.
    const char* other = std::getenv("FLING_FLOORS_ROOT");
    const fs::path root = other && *other ? fs::path(other) : fs::path(FLING_SOURCE_DIR);
    ASSERT_TRUE(fs::is_directory(root / "gameplay")) << root;
    const std::vector<std::string> found = UpwardIncludes(root);
    EXPECT_TRUE(found.empty()) << "includes against the floors:" << Joined(found);
}

TEST(IncludeFloorsTest, EachIncludeIsJudgedByTheFloorsOfBothEnds) {
    struct Case {
        const char* file;
        const char* include;
        bool upward;
    };
    const Case cases[] = {
        {"gameplay/run/x.cpp", "app/app.h", true},                 // the run reaching the application
        {"gameplay/hazards/x.cpp", "replay/viewer/replay_scene.h", true},
        {"replay/x.cpp", "gameplay/run/score_panel.h", true},      // replay core above the run
        {"replay/x.h", "replay/viewer/x.h", true},                 // core reaching its viewer
        {"ui/x.cpp", "net/protocol/packet.h", true},               // side by side
        {"net/protocol/x.cpp", "net/client.h", true},              // the wire format below the client
        {"foundation/x.cpp", "ui/tween/tl.h", true},
        {"engine/core/x.cpp", "foundation/goals/goal.h", true},
        {"app/x.cpp", "gameplay/run/game.h", false},
        {"gameplay/doll/x.cpp", "replay/replay_manager.h", false},
        {"replay/viewer/x.cpp", "app/app.h", false},
        {"net/x.cpp", "net/protocol/packet.h", false},
        {"editor/x.cpp", "replay/viewer/x.h", false},
        {"gameplay/doll/x.cpp", "gameplay/run/run_context.h", false},  // inside one floor
        {"app/main.cpp", "net/x.h", false},                        // the program may use every floor
        {"gameplay/x.cpp", "glm/glm.hpp", false},                  // outside the tree
    };
    for (const Case& c : cases) {
        enginetest::TempFolder folder;
        folder.Write(c.file, std::string("#pragma once\n\n#include <vector>\n  #  include \"") + c.include + "\"\n");
        const std::vector<std::string> found = UpwardIncludes(folder.Path());
        if (c.upward) {
            ASSERT_EQ(found.size(), 1u) << c.file << " -> " << c.include << Joined(found);
            EXPECT_EQ(found[0], std::string(c.file) + ":4 includes " + c.include);
        } else {
            EXPECT_TRUE(found.empty()) << c.file << " -> " << c.include << Joined(found);
        }
    }
}

}  // namespace
