// A folder of start poses read as a run reads "Poses/<vehicle>/": the input is the
// folder's one pose file. A damaged file is logged and left out of the list (a
// direct read ends in DollPoseError); a pose that is taken has finite numbers, at
// most DollPose::MaxEntries parts, and survives its own JSON form.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "gameplay/doll/doll_pose.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

const std::filesystem::path& Root() {
    static const std::filesystem::path root = FuzzFolder("pose-file");
    return root;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Assets::SetRoot(Root().string());
    engine::Log::SetConsoleSink(false);  // every refused pose logs its fault
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFuzzFile(Root(), "Poses/Fuzz/1 Fuzz.pose.json", FuzzText(data, size));
    engine::Assets::ClearCache();
    const auto poses = DollPose::LoadFolder("Poses/Fuzz/");
    if (poses.size() > 1) __builtin_trap();
    if (poses.empty()) return 0;
    const DollPose& pose = *poses[0];
    if (pose.Name != "1 Fuzz") __builtin_trap();
    if (pose._names.size() > DollPose::MaxEntries || pose._positions.size() != pose._names.size() ||
        pose._angles.size() != pose._names.size())
        __builtin_trap();
    if (!Finite(pose._position) || !std::isfinite(pose._angle)) __builtin_trap();
    for (std::size_t i = 0; i < pose._names.size(); ++i)
        if (!Finite(pose._positions[i]) || !std::isfinite(pose._angles[i])) __builtin_trap();
    const DollPose again = DollPose::FromJson(pose.ToJson(), "again");
    if (again._names != pose._names || again._positions != pose._positions || again._angles != pose._angles ||
        again._position != pose._position || again._angle != pose._angle)
        __builtin_trap();
    return 0;
}
