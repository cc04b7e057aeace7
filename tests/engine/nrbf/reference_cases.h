/*
 * Declares plain structs that describe themselves to a visitor, and functions that fill them with
 * fixed values. NrbfName gives the stream's class name, and NrbfMap hands each field with its
 * stream name to whatever visitor is passed; because `self` is a template parameter, one map
 * serves const and mutable objects. The Make functions return a complete expected graph, picked to
 * include nulls, empties, limits and shared records. A changed value or field must be matched in
 * the reference program, and the stored fixtures regenerated.
 */
#pragma once
// Record shapes of the game's save files and the objects the reference program
// (tests/nrbf_reference/NrbfReference.cs) builds for each case; the two sides must agree.
// Also used by the fuzz target, so it depends on engine/nrbf only.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/nrbf/serializer.h"

namespace nrbf_cases {

using engine::nrbf::AsList;
using engine::nrbf::DateTime;
using engine::nrbf::DateTimeKind;
using engine::nrbf::Decimal;
using engine::nrbf::TimeSpan;
using engine::nrbf::TypeReference;

/// Assembly name of the reference program, under which its classes are written.
inline constexpr std::string_view Library = "NrbfReference, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The one record here flagged as a value type. ReplayCurve holds it by value rather than through a
// shared_ptr, so a key can be neither null nor shared.
struct ReplayKey {
    float Time = 0;
    float Value = 0;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayKey";
    static constexpr bool NrbfValueType = true;
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("Value", self.Value);
    }
};

// Held through shared_ptr wherever it is used, which lets a position be null or be the same object
// in two places; GraphEqual checks both.
struct CustomVector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;
    static constexpr std::string_view NrbfName = "CustomVector3";
    static void NrbfMap(auto& self, auto& m) {
        m("X", self.X);
        m("Y", self.Y);
        m("Z", self.Z);
    }
};

// MakeCustomLevel fills this by position, so the field order matters: swapping Position, Rotation
// and Scale would still compile and quietly move the values.
struct LevelItemInfo {
    std::string Name;
    std::shared_ptr<CustomVector3> Position;
    std::shared_ptr<CustomVector3> Rotation;
    std::shared_ptr<CustomVector3> Scale;
    int32_t Speed = 0;
    bool IsKinematic = false;
    static constexpr std::string_view NrbfName = "LevelItemInfo";
    static void NrbfMap(auto& self, auto& m) {
        m("Name", self.Name);
        m("Position", self.Position);
        m("Rotation", self.Rotation);
        m("Scale", self.Scale);
        m("Speed", self.Speed);
        m("IsKinematic", self.IsKinematic);
    }
};

struct CustomLevel {
    std::string Name;
    // Optional so that an absent image and an empty one stay different; GraphEqual reports a
    // mismatch between the two.
    std::optional<std::vector<uint8_t>> Image;
    DateTime Time;
    std::shared_ptr<CustomVector3> ZorblingZonePosition;
    std::vector<std::shared_ptr<LevelItemInfo>> LevelItemsInfo;
    bool IsValid = false;
    std::shared_ptr<CustomVector3> CameraPosition;
    float CameraOrtho = 0;
    static constexpr std::string_view NrbfName = "CustomLevel";
    static void NrbfMap(auto& self, auto& m) {
        m("Name", self.Name);
        m("Image", self.Image);
        m("Time", self.Time);
        m("ZorblingZonePosition", self.ZorblingZonePosition);
        // AsList marks this vector, while Image above is passed without it. FieldWalker ignores
        // the tag, so a wrong choice here cannot show up in a graph comparison.
        m("LevelItemsInfo", self.LevelItemsInfo, AsList);
        m("IsValid", self.IsValid);
        m("CameraPosition", self.CameraPosition);
        m("CameraOrtho", self.CameraOrtho);
    }
};

struct ReplayCurve {
    std::string GameObjectPath;
    // Names a type rather than holding an object of it; MakeReplay builds it from a class name and
    // the Library string.
    std::optional<TypeReference> Type;
    std::string PropertyName;
    std::vector<ReplayKey> Keys;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayCurve";
    static void NrbfMap(auto& self, auto& m) {
        m("GameObjectPath", self.GameObjectPath);
        m("Type", self.Type);
        m("PropertyName", self.PropertyName);
        m("Keys", self.Keys, AsList);
    }
};

struct ReplayEvent {
    float Time = 0;
    std::string GameObjectPath;
    std::string MethodName;
    // monostate comes first so that a default or `{}` value means null. GraphEqual compares the
    // alternative's index before the value, so a float never equals a text.
    std::variant<std::monostate, float, std::string> MethodParameter;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.ReplayEvent";
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("GameObjectPath", self.GameObjectPath);
        m("MethodName", self.MethodName);
        m("MethodParameter", self.MethodParameter);
    }
};

struct Replay {
    std::vector<std::shared_ptr<ReplayCurve>> Curves;
    std::vector<std::shared_ptr<ReplayEvent>> Events;
    // The type is written with its namespace because the member has the same name; unqualified,
    // the name would change meaning inside the struct.
    std::shared_ptr<nrbf_cases::CustomLevel> CustomLevel;
    static constexpr std::string_view NrbfName = "ReplaySystem.Models.Replay";
    static void NrbfMap(auto& self, auto& m) {
        m("Curves", self.Curves, AsList);
        m("Events", self.Events, AsList);
        m("CustomLevel", self.CustomLevel);
    }
};

struct PlayerData {
    int32_t PlayedTime = 0;
    int32_t Coins = 0;
    int32_t GoalIndex = 0;
    float GoalValue = 0;
    // For these optional collections nullopt and an empty collection are separate states.
    // MakePlayerData uses empty ones, and MakeOldPlayerData leaves some at nullopt.
    std::optional<std::vector<int32_t>> _favoriteOnlineLevels;
    std::optional<std::vector<int32_t>> _myOnlineLevels;
    std::optional<std::map<int32_t, uint8_t>> _levelsRates;
    std::optional<std::vector<std::string>> _buyItems;
    std::optional<std::map<std::string, int32_t>> _levelRecords;
    std::optional<std::map<std::string, int32_t>> _statistics;
    static constexpr std::string_view NrbfName = "PlayerData";
    static void NrbfMap(auto& self, auto& m) {
        m("PlayedTime", self.PlayedTime);
        m("Coins", self.Coins);
        m("GoalIndex", self.GoalIndex);
        m("GoalValue", self.GoalValue);
        m("_favoriteOnlineLevels", self._favoriteOnlineLevels, AsList);
        m("_myOnlineLevels", self._myOnlineLevels, AsList);
        m("_levelsRates", self._levelsRates);
        m("_buyItems", self._buyItems, AsList);
        m("_levelRecords", self._levelRecords);
        m("_statistics", self._statistics);
    }
};

struct FlingoutData {
    DateTime Time;
    std::string DollName;
    std::string LevelName;
    int32_t PoseIndex = 0;
    std::optional<std::string> VehicleName;
    // The elements are optional, so a null entry and an empty text can stand side by side in one
    // array.
    std::vector<std::optional<std::string>> PropNames;
    int32_t Score = 0;
    std::optional<std::vector<std::vector<int32_t>>> SpawnedIds;
    static constexpr std::string_view NrbfName = "FlingoutData";
    static void NrbfMap(auto& self, auto& m) {
        m("Time", self.Time);
        m("DollName", self.DollName);
        m("LevelName", self.LevelName);
        m("PoseIndex", self.PoseIndex);
        m("VehicleName", self.VehicleName);
        m("PropNames", self.PropNames);
        m("Score", self.Score);
        // The tag applies to the outer vector only; the inner vectors have no field of their own
        // to carry one.
        m("SpawnedIds", self.SpawnedIds, AsList);
    }
};

// Has a field per scalar kind, plus text and variant fields, so a failure path such as
// "AllPrimitives.UInt16" points at the kind that broke.
struct AllPrimitives {
    bool True = false;
    bool False = false;
    uint8_t Byte = 0;
    int8_t SByte = 0;
    char16_t Ascii = 0;
    char16_t Cyrillic = 0;
    char16_t Euro = 0;
    int16_t Int16 = 0;
    uint16_t UInt16 = 0;
    int32_t Int32 = 0;
    uint32_t UInt32 = 0;
    int64_t Int64 = 0;
    uint64_t UInt64 = 0;
    float Single = 0;
    double Double = 0;
    // Qualified for the same reason as Replay::CustomLevel: the member reuses the type's name.
    engine::nrbf::Decimal Decimal;
    TimeSpan Span;
    DateTime Unspecified;
    DateTime Utc;
    DateTime Local;
    std::optional<std::string> NullText;
    std::string EmptyText;
    std::string Latin;
    std::string CyrillicText;
    std::string Emoji;
    // These four fields share one variant type, and MakePrimitives puts a different alternative in
    // each, so null, float, text and integer are all covered.
    std::variant<std::monostate, float, std::string, int32_t> NullObject;
    std::variant<std::monostate, float, std::string, int32_t> FloatObject;
    std::variant<std::monostate, float, std::string, int32_t> TextObject;
    std::variant<std::monostate, float, std::string, int32_t> IntObject;
    static constexpr std::string_view NrbfName = "AllPrimitives";
    static void NrbfMap(auto& self, auto& m) {
        m("True", self.True);
        m("False", self.False);
        m("Byte", self.Byte);
        m("SByte", self.SByte);
        m("Ascii", self.Ascii);
        m("Cyrillic", self.Cyrillic);
        m("Euro", self.Euro);
        m("Int16", self.Int16);
        m("UInt16", self.UInt16);
        m("Int32", self.Int32);
        m("UInt32", self.UInt32);
        m("Int64", self.Int64);
        m("UInt64", self.UInt64);
        m("Single", self.Single);
        m("Double", self.Double);
        m("Decimal", self.Decimal);
        m("Span", self.Span);
        m("Unspecified", self.Unspecified);
        m("Utc", self.Utc);
        m("Local", self.Local);
        m("NullText", self.NullText);
        m("EmptyText", self.EmptyText);
        m("Latin", self.Latin);
        m("CyrillicText", self.CyrillicText);
        m("Emoji", self.Emoji);
        m("NullObject", self.NullObject);
        m("FloatObject", self.FloatObject);
        m("TextObject", self.TextObject);
        m("IntObject", self.IntObject);
    }
};

struct Collections {
    std::vector<int32_t> Ints;
    std::vector<uint8_t> Bytes;
    std::vector<std::optional<std::string>> Strings;
    std::vector<std::shared_ptr<CustomVector3>> Records;
    // An inner array can be null or empty, and the two must not be merged; MakeCollections
    // includes both.
    std::vector<std::optional<std::vector<int32_t>>> IntArrays;
    std::vector<int32_t> EmptyInts;
    std::vector<std::string> EmptyStrings;
    std::vector<std::shared_ptr<CustomVector3>> EmptyRecords;
    std::map<int32_t, uint8_t> IntToByte;
    std::map<std::string, int32_t> StringToInt;
    std::map<std::string, std::shared_ptr<CustomVector3>> StringToRecord;
    std::map<int32_t, uint8_t> EmptyIntToByte;
    std::map<std::string, int32_t> EmptyStringToInt;
    static constexpr std::string_view NrbfName = "Collections";
    static void NrbfMap(auto& self, auto& m) {
        m("Ints", self.Ints, AsList);
        m("Bytes", self.Bytes, AsList);
        m("Strings", self.Strings, AsList);
        m("Records", self.Records, AsList);
        m("IntArrays", self.IntArrays, AsList);
        m("EmptyInts", self.EmptyInts, AsList);
        m("EmptyStrings", self.EmptyStrings, AsList);
        m("EmptyRecords", self.EmptyRecords, AsList);
        m("IntToByte", self.IntToByte);
        m("StringToInt", self.StringToInt);
        m("StringToRecord", self.StringToRecord);
        m("EmptyIntToByte", self.EmptyIntToByte);
        m("EmptyStringToInt", self.EmptyStringToInt);
    }
};

// A record that contains its own type. The shared_ptr makes that possible, and a null Child ends
// the chain.
struct Node {
    std::string Name;
    std::shared_ptr<Node> Child;
    static constexpr std::string_view NrbfName = "Node";
    static void NrbfMap(auto& self, auto& m) {
        m("Name", self.Name);
        m("Child", self.Child);
    }
};

// Each call makes a new object, so two calls with equal numbers give equal but unshared records.
// To build a shared record, keep the returned pointer and use it twice.
inline std::shared_ptr<CustomVector3> Vector(float x, float y, float z) {
    return std::make_shared<CustomVector3>(CustomVector3{x, y, z});
}

// The integers sit at the ends of their ranges, where a wrong width or sign shows: -128 read as
// unsigned would be 128, and 255 read as signed would be -1.
inline AllPrimitives MakePrimitives() {
    AllPrimitives p;
    p.True = true;
    p.False = false;
    p.Byte = 255;
    p.SByte = -128;
    p.Ascii = u'A';
    p.Cyrillic = u'\u0436';
    p.Euro = u'\u20AC';
    p.Int16 = INT16_MIN;
    p.UInt16 = UINT16_MAX;
    p.Int32 = INT32_MIN;
    p.UInt32 = UINT32_MAX;
    p.Int64 = INT64_MIN;
    p.UInt64 = UINT64_MAX;
    p.Single = -1.5e-7f;
    p.Double = 3.141592653589793;
    p.Decimal = engine::nrbf::Decimal{"12345.678"};
    // The last digit is 1, so rounding to any coarser unit than a single tick changes the value,
    // and the negative sign must survive too.
    p.Span = TimeSpan{-36000000001LL};
    // The three times differ in kind as well as in ticks, so losing or mixing up the kind is
    // noticed; Local is paired with the MaxTicks limit.
    p.Unspecified = DateTime{630822816000000000LL, DateTimeKind::Unspecified};
    p.Utc = DateTime{637134336000000000LL, DateTimeKind::Utc};
    p.Local = DateTime{DateTime::MaxTicks, DateTimeKind::Local};
    // Null and empty text are tested as a pair, since a reader could easily turn one into the
    // other.
    p.NullText = std::nullopt;
    p.EmptyText = "";
    p.Latin = "Flingdoll";
    p.CyrillicText = "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440";
    // These characters lie beyond U+FFFF, so each takes two UTF-16 units but four UTF-8 bytes; a
    // length counted in the wrong unit would show.
    p.Emoji = "doll \U0001F600 \U0001F4A5";
    p.NullObject = std::monostate{};
    p.FloatObject = 2.5f;
    p.TextObject = std::string("Crash");
    p.IntObject = int32_t(42);
    return p;
}

inline PlayerData MakePlayerData() {
    PlayerData d;
    d.PlayedTime = 86400;
    d.Coins = 1234567;
    d.GoalIndex = 17;
    d.GoalValue = 0.75f;
    d._favoriteOnlineLevels = std::vector<int32_t>{5, 9, 1000000};
    d._myOnlineLevels = std::vector<int32_t>{};
    d._levelsRates = std::map<int32_t, uint8_t>{{5, 4}, {9, 1}, {12, 5}};
    d._buyItems = std::vector<std::string>{"Skate", "\u0421\u0430\u043d\u0438", "Rocket"};
    // std::map sorts its keys, so iteration gives "Ramp" before "Stairs" whatever order is written
    // here.
    d._levelRecords = std::map<std::string, int32_t>{{"Stairs", 1200}, {"Ramp", -3}};
    d._statistics = std::map<std::string, int32_t>{};
    return d;
}

/// What the current record reads from the older version's stream: the three online
/// collections are absent, the dropped member "_legacyBonus" is skipped.
inline PlayerData MakeOldPlayerData() {
    // The three collections are left unassigned on purpose. If a reader produced empty ones
    // instead, a comparison with this object as the expected side would say "absent on the left".
    PlayerData d;
    d.PlayedTime = 3600;
    d.Coins = 250;
    d.GoalIndex = 4;
    d.GoalValue = 0.5f;
    d._buyItems = std::vector<std::string>{"Skate"};
    d._levelRecords = std::map<std::string, int32_t>{{"Stairs", 1200}};
    d._statistics = std::map<std::string, int32_t>{};
    return d;
}

inline FlingoutData MakeFlingoutData() {
    FlingoutData d;
    d.Time = DateTime{637500000000000000LL, DateTimeKind::Local};
    d.DollName = "";
    d.LevelName = "CustomMy Level";
    d.PoseIndex = 2;
    d.VehicleName = "Bike";
    // Holds a repeated text, an empty one and a null, so a text reference, a zero length and a
    // null entry can occur within one array.
    d.PropNames = {"Cone", "", std::nullopt, "Cone"};
    d.Score = 98765;
    // The empty list stands between two filled ones, so a reader that loses its place there gets
    // the third list wrong.
    d.SpawnedIds = std::vector<std::vector<int32_t>>{{1, 2, 3}, {}, {7}};
    return d;
}

// The counterpart of MakeFlingoutData: the optional fields are null, while PropNames is empty but
// present. Its time is 10,000,000 ticks later than the other's.
inline FlingoutData MakeFlingoutDataOnFoot() {
    FlingoutData d;
    d.Time = DateTime{637500000010000000LL, DateTimeKind::Local};
    d.DollName = "Punk";
    d.LevelName = "Stairs";
    d.PoseIndex = 0;
    d.VehicleName = std::nullopt;
    d.PropNames = {};
    d.Score = 0;
    d.SpawnedIds = std::nullopt;
    return d;
}

inline CustomLevel MakeCustomLevel() {
    // Used by the first two items below, while the third gets its own vector. The sharing test
    // relies on exactly this layout.
    auto shared = Vector(1.5f, -2, 0);
    CustomLevel level;
    level.Name = "\u0423\u0440\u043e\u0432\u0435\u043d\u044c 1";
    level.Image = std::vector<uint8_t>{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 255};
    level.Time = DateTime{637600000000000000LL, DateTimeKind::Local};
    level.ZorblingZonePosition = Vector(0, 5, 0.1f);
    level.IsValid = true;
    level.CameraPosition = Vector(-2, -3, -100);
    level.CameraOrtho = 14;
    // "Ramp" is the name of the first and the third item, because the sharing test searches the
    // stream for a second copy of that text.
    level.LevelItemsInfo.push_back(std::make_shared<LevelItemInfo>(
        LevelItemInfo{"Ramp", shared, Vector(0, 0, 30), Vector(1, 1, 1), 0, true}));
    // The null Rotation puts a missing record between two present ones in the same object.
    level.LevelItemsInfo.push_back(
        std::make_shared<LevelItemInfo>(LevelItemInfo{"Saw", shared, nullptr, Vector(2, 2, 1), 3, false}));
    level.LevelItemsInfo.push_back(std::make_shared<LevelItemInfo>(
        LevelItemInfo{"Ramp", Vector(9, 0, 0), Vector(0, 0, -30), Vector(1, 1, 1), -1, true}));
    return level;
}

inline Replay MakeReplay() {
    Replay replay;
    TypeReference transform{"ReplayKinds.Transform", std::string(Library)};
    TypeReference vehicle{"ReplayKinds.Vehicle", std::string(Library)};
    auto curve = std::make_shared<ReplayCurve>(ReplayCurve{"Doll/spine1", transform, "localPosition.x", {}});
    // Gives times 0, 1/15 to 4/15 and values -1, -0.5, 0, 0.5, 1. Most of the times are not exact
    // in binary and are compared with ==, so the reference program must arrive at the same floats.
    for (int i = 0; i < 5; ++i) {
        curve->Keys.push_back(ReplayKey{float(i) / 15.0f, float(i) * 0.5f - 1});
    }
    replay.Curves.push_back(curve);
    // Has no keys, which covers an empty list of value-type records, and repeats the path and type
    // of the first curve.
    replay.Curves.push_back(std::make_shared<ReplayCurve>(ReplayCurve{"Doll/spine1", transform, "localPosition.y", {}}));
    auto wheel = std::make_shared<ReplayCurve>(ReplayCurve{"Bike/Wheel", vehicle, "_score", {}});
    for (int i = 0; i < 3; ++i) {
        // The integer is negated before conversion, so i = 0 gives plain 0. Writing -float(i)
        // would give negative zero, which == accepts although its bits differ.
        wheel->Keys.push_back(ReplayKey{float(i), float(-i)});
    }
    replay.Curves.push_back(wheel);
    // The three events carry null, a float and a text in turn, one for each alternative of
    // MethodParameter.
    replay.Events.push_back(std::make_shared<ReplayEvent>(ReplayEvent{0.5f, "Doll/spine1", "PlaySound", {}}));
    replay.Events.push_back(std::make_shared<ReplayEvent>(ReplayEvent{1.25f, "", "SlowMo", 0.2f}));
    replay.Events.push_back(std::make_shared<ReplayEvent>(ReplayEvent{2, "Bike", "Burst", std::string("Sparks")}));
    replay.CustomLevel = std::make_shared<CustomLevel>(MakeCustomLevel());
    // Clears the image on this copy only, so the replay covers an absent image while
    // MakeCustomLevel covers a present one.
    replay.CustomLevel->Image = std::nullopt;
    return replay;
}

// The five fields whose names start with Empty are not assigned, because their default state is
// already the expected value.
inline Collections MakeCollections() {
    auto shared = Vector(1, 2, 3);
    Collections c;
    c.Ints = {1, -2, INT32_MAX};
    c.Bytes = {0, 128, 255};
    c.Strings = {"a", std::nullopt, "", "a", "\u0436"};
    // The same record is at positions 0 and 3 and again under "zone" in StringToRecord, so sharing
    // has to hold across two containers, not just within one.
    c.Records = {shared, nullptr, Vector(4, 5, 6), shared};
    c.IntArrays = {std::vector<int32_t>{1}, std::nullopt, std::vector<int32_t>{}};
    c.IntToByte = {{-1, 0}, {7, 255}};
    c.StringToInt = {{"", 0}, {"\U0001F600", 1}};
    c.StringToRecord = {{"zone", shared}, {"none", nullptr}};
    return c;
}

inline Node MakeNested() {
    Node root{"level 1", nullptr};
    Node* last = &root;
    // Runs for i = 2 to 6 and so adds five nodes below the root, "level 6" being the deepest.
    // `last` points at the local root only for the first step; nothing in the chain points back to
    // it, so returning root by value leaves the links intact.
    for (int i = 2; i <= 6; ++i) {
        last->Child = std::make_shared<Node>(Node{"level " + std::to_string(i), nullptr});
        last = last->Child.get();
    }
    return root;
}

}  // namespace nrbf_cases
