/*
 * Captures the placement of a doll and its parts, puts it back on a doll, and converts it to and
 * from JSON files. A pose keeps names, positions and angles in three parallel lists, where one
 * index describes one object. Save puts the doll's arrow, if active, at index 0, and Set looks for
 * it only there. Reading checks the data and throws DollPoseError for bad input; LoadFolder
 * catches that error per file, so the remaining poses still load.
 */
#include "gameplay/doll/doll_pose.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"

namespace {

constexpr const char* Extension = ".pose.json";
constexpr const char* ArrowName = "arrow";

float Number(const nlohmann::json& value, const std::string& where) {
    if (!value.is_number()) throw DollPoseError(where + ": expected a number");
    const double number = value.get<double>();
    // The limit of one million either way, itself accepted, keeps the value well within float
    // range for the cast below.
    if (!std::isfinite(number) || std::abs(number) > 1e6) throw DollPoseError(where + ": number out of range");
    return static_cast<float>(number);
}

glm::vec3 Vector(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        throw DollPoseError(where + ": expected [x, y] or [x, y, z]");
    // Starts from zero, so a two-number position such as [3, 4] becomes (3, 4, 0).
    glm::vec3 v{0.0f};
    for (size_t i = 0; i < value.size(); ++i) v[static_cast<int>(i)] = Number(value[i], where);
    return v;
}

// Returns a reference into the given object, which must outlive its use.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw DollPoseError(where + ": missing \"" + name + "\"");
    return *it;
}

nlohmann::json VectorJson(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

void DollPose::Set(Doll& doll) const {
    engine::Transform& root = doll.GetTransform();
    // The root is placed before the parts, because moving it afterwards would carry its children
    // away from their saved positions.
    root.SetPosition(_position + doll.PositionShift);
    root.SetEulerAngles({0.0f, 0.0f, _angle});
    if (engine::GameObject* arrow = doll.ArrowEnd.Get()) {
        // Without an arrow entry in first place the arrow is hidden, so one shown by an earlier
        // pose does not linger.
        if (!_names.empty() && _names[0] == ArrowName) {
            arrow->SetActive(true);
            arrow->GetTransform().SetPosition(_positions[0]);
            arrow->GetTransform().SetEulerAngles({0.0f, 0.0f, _angles[0]});
        } else {
            arrow->SetActive(false);
        }
    }
    // The shortest list sets the limit, so lists of unequal length cannot cause a read past the
    // end.
    const size_t count = std::min({_names.size(), _positions.size(), _angles.size()});
    for (size_t i = 0; i < count; ++i) {
        // The arrow was handled above and must not be looked up as a part.
        if (_names[i] == ArrowName) continue;
        engine::GameObject* part = GetChild(&doll.Owner(), _names[i]);
        // A name the doll does not have is skipped, and the rest of the pose still applies.
        if (part == nullptr) continue;
        engine::Transform& t = part->GetTransform();
        // Only x and y come from the pose; the part keeps its present depth. A part at z 0.2 with
        // a saved (3, 4, 1) ends at (3, 4, 0.2).
        t.SetPosition({_positions[i].x, _positions[i].y, t.Position().z});
        t.SetEulerAngles({0.0f, 0.0f, _angles[i]});
    }
}

void DollPose::Save(Doll& doll) {
    // Emptied first so that saving into a used pose leaves no entries from the earlier one.
    _names.clear();
    _positions.clear();
    _angles.clear();
    const engine::Transform& root = doll.GetTransform();
    _position = root.Position();
    _angle = root.EulerAngles().z;
    // Added before the parts so that it lands at index 0, where Set expects it.
    if (engine::GameObject* arrow = doll.ArrowEnd.Get(); arrow != nullptr && arrow->ActiveSelf()) {
        _names.push_back(ArrowName);
        _positions.push_back(arrow->GetTransform().Position());
        _angles.push_back(arrow->GetTransform().EulerAngles().z);
    }
    SaveParts(doll.Owner());
}

// Goes down only through children that have a DollPart, so a child without one also hides
// everything below it. A new parent is listed before its children, which lets Set place it before
// them.
void DollPose::SaveParts(engine::GameObject& object) {
    for (const auto& child : object.Children()) {
        if (child->GetComponent<DollPart>() == nullptr) continue;
        auto it = std::find(_names.begin(), _names.end(), child->Name());
        // For a new name this equals the current size, which is the slot the push_back calls below
        // fill. The index is kept because push_back may invalidate the iterator.
        size_t index = static_cast<size_t>(it - _names.begin());
        if (it == _names.end()) {
            _names.push_back(child->Name());
            _positions.push_back(glm::vec3{0.0f});
            _angles.push_back(0.0f);
        }
        // A name met again overwrites its earlier entry, so each name has one entry and the last
        // object visited wins.
        _positions[index] = child->GetTransform().Position();
        _angles[index] = child->GetTransform().EulerAngles().z;
        SaveParts(*child);
    }
}

engine::GameObject* DollPose::GetChild(engine::GameObject* parent, const std::string& childName) {
    if (parent == nullptr) return nullptr;
    engine::GameObject* found = nullptr;
    // Returning false ends the walk, so the first object with the name is taken when several share
    // it.
    parent->VisitDepthFirst(false, [&](const engine::GameObject& object) {
        if (object.Name() != childName) return true;
        // The visitor hands out const objects, but the search began from a non-const parent, so
        // removing const is valid here.
        found = const_cast<engine::GameObject*>(&object);
        return false;
    });
    return found;
}

DollPose DollPose::FromJson(const nlohmann::json& data, const std::string& source) {
    if (!data.is_object()) throw DollPoseError("pose '" + source + "': expected an object");
    DollPose pose;
    pose._position = Vector(Member(data, "position", "pose '" + source + "'"), "pose '" + source + "' position");
    pose._angle = Number(Member(data, "angle", "pose '" + source + "'"), "pose '" + source + "' angle");
    const nlohmann::json& parts = Member(data, "parts", "pose '" + source + "'");
    if (!parts.is_array()) throw DollPoseError("pose '" + source + "': \"parts\" must be a list");
    // Checked before the loop, so an oversized list is refused without reading its entries.
    if (parts.size() > MaxEntries)
        throw DollPoseError("pose '" + source + "': " + std::to_string(parts.size()) + " parts, at most " +
                            std::to_string(MaxEntries));
    for (size_t i = 0; i < parts.size(); ++i) {
        // Puts the entry's index into its error messages, for example "pose 'sit' parts[2] angle:
        // expected a number".
        const std::string where = "pose '" + source + "' parts[" + std::to_string(i) + "]";
        const nlohmann::json& entry = parts[i];
        if (!entry.is_object()) throw DollPoseError(where + ": expected an object");
        const nlohmann::json& name = Member(entry, "name", where);
        // The type test must come first: get on a non-string throws the JSON library's own
        // exception, which LoadFolder does not catch.
        if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > 64)
            throw DollPoseError(where + ": \"name\" must be a text of 1 to 64 characters");
        // One push to each list per entry keeps the indexes aligned. If a later check throws, the
        // half-built local pose is discarded.
        pose._names.push_back(name.get<std::string>());
        pose._positions.push_back(Vector(Member(entry, "position", where), where + " position"));
        pose._angles.push_back(Number(Member(entry, "angle", where), where + " angle"));
    }
    return pose;
}

// Writes the layout FromJson reads, with three-number positions. Name is left out, since Load
// takes it from the path.
nlohmann::json DollPose::ToJson() const {
    nlohmann::json parts = nlohmann::json::array();
    for (size_t i = 0; i < _names.size(); ++i)
        parts.push_back({{"name", _names[i]}, {"position", VectorJson(_positions[i])}, {"angle", _angles[i]}});
    return {{"position", VectorJson(_position)}, {"angle", _angle}, {"parts", parts}};
}

DollPose DollPose::Load(const std::string& path) {
    const std::string file = path + Extension;
    std::optional<std::string> text = engine::Assets::ReadText(file, MaxFileBytes);
    if (!text) throw DollPoseError("pose '" + path + "': no such file, or larger than 256 KiB");
    // With exceptions turned off, bad JSON comes back as a discarded value, which is then reported
    // as DollPoseError like the other failures.
    nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
    if (data.is_discarded()) throw DollPoseError("pose '" + path + "': not valid JSON");
    DollPose pose = FromJson(data, path);
    const size_t slash = path.find_last_of('/');
    // The name is the last path segment: "poses/sit" gives "sit", and a path without a slash is
    // used whole.
    pose.Name = slash == std::string::npos ? path : path.substr(slash + 1);
    return pose;
}

std::vector<std::shared_ptr<DollPose>> DollPose::LoadFolder(const std::string& folder) {
    std::vector<std::shared_ptr<DollPose>> poses;
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::error_code error;
    const std::filesystem::path directory = engine::Assets::FullPath(prefix);
    // The error_code overload reports failure without throwing, so a folder that does not exist
    // gives an empty list.
    if (!std::filesystem::is_directory(directory, error)) return poses;
    std::vector<std::string> names;
    const std::string extension = Extension;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string file = entry.path().filename().string();
        // The strict comparison skips a file called just ".pose.json", whose name would be empty;
        // "sit.pose.json" gives "sit".
        if (file.size() > extension.size() && file.ends_with(extension))
            names.push_back(file.substr(0, file.size() - extension.size()));
    }
    // Directory iteration has no defined order, so sorting gives the same pose order on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // A pose that fails to load is logged and left out, so the result can be shorter than the
        // list of files.
        try {
            poses.push_back(std::make_shared<DollPose>(Load(prefix + name)));
        } catch (const DollPoseError& failure) {
            engine::Log::Error(failure.what());
        }
    }
    return poses;
}
