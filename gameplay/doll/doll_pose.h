#pragma once
// A start pose of the doll: where its root, its parts and its launch arrow stand.
//
// Pose files lie under "Poses/NoVehicle/" (on foot) and "Poses/<vehicle name>/" (riding
// that vehicle) as "<name>.pose.json"; a folder's poses are its files sorted by file name,
// and a run stores the pose it used by its index in that list. The format:
//
//   { "position": [x, y, z],          world position of the doll's root
//     "angle": 0,                     its rotation about z, degrees
//     "parts": [                      "arrow" (the launch arrow's tip) first when present,
//       { "name": "arrow", "position": [x, y, z], "angle": 0 },      then part names
//       { "name": "spine1", "position": [x, y, z], "angle": 0 }, ... ] }
//
// Positions are world positions in metres (z optional, 0 by default; only x and y are
// applied to parts). A file above 256 KiB, with more than 64 parts, a non-finite number
// or a missing member is refused with a message naming the file.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

class Doll;
namespace engine {
class GameObject;
}

/// A pose file that cannot be used.
class DollPoseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A start pose: the doll root's world position and angle, and per object name ("arrow"
/// for the launch arrow's tip, then part names) a world position and an angle about z.
class DollPose {
public:
    /// Most entries a pose file may hold.
    static constexpr size_t MaxEntries = 64;
    /// Largest pose file read.
    static constexpr size_t MaxFileBytes = 256 * 1024;

    DollPose() = default;

    /// Places `doll` in this pose: root at the position plus the doll's PositionShift;
    /// the arrow shown and placed when the pose has it, else hidden; each named part at
    /// the pose's x and y (its own z kept) and angle.
    void Set(Doll& doll) const;
    /// Records the doll's present arrangement into this pose (authoring).
    void Save(Doll& doll);

    /// The first object named `childName` among `parent` and its active descendants,
    /// depth-first; null when none.
    static engine::GameObject* GetChild(engine::GameObject* parent, const std::string& childName);

    /// Reads a pose from its JSON form; `source` names it in errors.
    static DollPose FromJson(const nlohmann::json& data, const std::string& source);
    /// The JSON form (what Save produces is written this way).
    nlohmann::json ToJson() const;
    /// Reads the pose file at resource path `path` ("Poses/NoVehicle/Standing").
    static DollPose Load(const std::string& path);
    /// Every pose of a resource folder ("Poses/NoVehicle/"), sorted by file name. A file
    /// that cannot be read is logged and left out; a missing folder gives none.
    static std::vector<std::shared_ptr<DollPose>> LoadFolder(const std::string& folder);

    /// The pose's name (its file name without ".pose.json"; empty for a pose in memory).
    std::string Name;
    /// World position of the doll's root.
    glm::vec3 _position{0.0f};
    /// Rotation of the doll's root about z, degrees.
    float _angle = 0.0f;
    /// Object names: "arrow" first when present, then part names.
    std::vector<std::string> _names;
    /// World position per name.
    std::vector<glm::vec3> _positions;
    /// Rotation about z per name, degrees.
    std::vector<float> _angles;

private:
    void SaveParts(engine::GameObject& object);
};
