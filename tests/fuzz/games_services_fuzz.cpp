// The games-services stand-in reading its files: the input holds "services.json"
// and, after each line "%%", the stored saved game's metadata
// "GamesServices/GPGSgame.json" and the achievements file. The game's own sequence
// runs on them: sign in, open the saved game (a configured cloud copy meets the
// stored one), read it, commit to it, report and show achievements. Whatever the
// files hold, every request completes with a status, and nothing throws out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/core/loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/games_services.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

using engine::GamesServices;
using engine::ServiceStatus;

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = FuzzFolder("games-services");
    return folder;
}

// The files of the input, in the order of the header comment.
std::vector<std::string_view> Parts(std::string_view text) {
    constexpr std::string_view Separator = "\n%%\n";
    std::vector<std::string_view> parts;
    while (parts.size() < 2) {
        const std::size_t at = text.find(Separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + Separator.size());
    }
    parts.push_back(text);
    return parts;
}

// Runs frames until every request has completed: the longest configured delay is
// ten seconds, which 41 frames of the loop's longest step cover.
void Settle() {
    for (int frame = 0; frame < 48 && GamesServices::PendingCount() > 0; ++frame)
        engine::Loop::RunFrame(engine::Time::MaxRealDelta);
    if (GamesServices::PendingCount() > 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Files::SetDataFolder(Folder());
    engine::Log::SetConsoleSink(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyFuzzFolder(Folder());
    const std::vector<std::string_view> parts = Parts(FuzzText(data, size));
    engine::Files::WriteText("services.json", parts[0]);
    engine::Files::WriteText("cloud.gd", "cloud copy");
    if (parts.size() > 1) {
        engine::Files::CreateFolder("GamesServices");
        engine::Files::WriteText("GamesServices/GPGSgame.json", parts[1]);
        engine::Files::WriteText("GamesServices/GPGSgame.data", "stored copy");
    }
    if (parts.size() > 2) engine::Files::WriteText("GamesServices/achievements.json", parts[2]);

    GamesServices::Reset();
    GamesServices::Initialize();
    std::optional<ServiceStatus> signedIn;
    GamesServices::SignIn(false, [&](ServiceStatus status) { signedIn = status; });
    Settle();
    (void)GamesServices::DisplayName();

    std::optional<engine::SavedGameMetadata> game;
    GamesServices::OpenSavedGame("GPGSgame", [&](ServiceStatus status, std::optional<engine::SavedGameMetadata> meta) {
        if (status == ServiceStatus::Success && !meta) __builtin_trap();
        game = meta;
    });
    Settle();
    if (game) {
        std::optional<std::vector<std::uint8_t>> bytes;
        GamesServices::ReadSavedGame(*game, [&](ServiceStatus, std::vector<std::uint8_t> read) { bytes = read; });
        Settle();
        GamesServices::CommitSavedGame(*game, 12.5, "Played time: 0 min, Coins: 100", {1, 2, 3},
                                       [](ServiceStatus, std::optional<engine::SavedGameMetadata>) {});
        Settle();
    }
    GamesServices::ReportAchievement("first_launch", 100.0, nullptr);
    GamesServices::ShowAchievements(nullptr);
    Settle();
    (void)GamesServices::Achievements();
    if (!signedIn) __builtin_trap();
    GamesServices::Reset();
    engine::World::Get().Reset();
    return 0;
}
