// Reference side of the stream format tests, run under Mono: classes of the same
// shapes as the game's records, written and read by the framework's BinaryFormatter.
//
//   mono NrbfReference.exe write DIR   writes every case to DIR/<case>.bin (the committed fixtures)
//   mono NrbfReference.exe check DIR   reads DIR/<case>.ours.bin (streams of our writer), compares
//                                      each with the expected object and re-writes it to
//                                      DIR/<case>.mono.bin; exits 1 on any difference
//   mono NrbfReference.exe time FILE ROUNDS
//                                      reads the stream in FILE and writes it again ROUNDS
//                                      times and prints the median milliseconds of each
//                                      ("read_ms R write_ms W"), for the codec benchmark
//
// The expected objects below and those of tests/engine/nrbf/reference_cases.h must agree.

using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace ReplayKinds {
public class Transform {}
public class Vehicle {}
}

namespace ReplaySystem.Models {
[Serializable] public struct ReplayKey { public float Time; public float Value; }

[Serializable] public class ReplayCurve {
    public string GameObjectPath;
    public Type Type;
    public string PropertyName;
    public List<ReplayKey> Keys = new List<ReplayKey>();
}

[Serializable] public class ReplayEvent {
    public float Time;
    public string GameObjectPath;
    public string MethodName;
    public object MethodParameter;
}

[Serializable] public class Replay {
    public List<ReplayCurve> Curves = new List<ReplayCurve>();
    public List<ReplayEvent> Events = new List<ReplayEvent>();
    public CustomLevel CustomLevel;
}
}

[Serializable] public class CustomVector3 {
    public float X, Y, Z;
    public CustomVector3() {}
    public CustomVector3(float x, float y, float z) { X = x; Y = y; Z = z; }
}

[Serializable] public class LevelItemInfo {
    public string Name;
    public CustomVector3 Position, Rotation, Scale;
    public int Speed;
    public bool IsKinematic;
}

[Serializable] public class CustomLevel {
    public string Name;
    public byte[] Image;
    public DateTime Time;
    public CustomVector3 ZorblingZonePosition;
    public List<LevelItemInfo> LevelItemsInfo = new List<LevelItemInfo>();
    public bool IsValid;
    public CustomVector3 CameraPosition;
    public float CameraOrtho;
}

[Serializable] public class PlayerData {
    public int PlayedTime;
    public int Coins;
    public int GoalIndex;
    public float GoalValue;
    public List<int> _favoriteOnlineLevels;
    public List<int> _myOnlineLevels;
    public Dictionary<int, byte> _levelsRates;
    public List<string> _buyItems;
    public Dictionary<string, int> _levelRecords;
    public Dictionary<string, int> _statistics;
}

// Writes a "PlayerData" record as an older version of the game did: without the three
// online collections, and with a member the current record no longer has.
[Serializable] public class OldPlayerData : ISerializable {
    public void GetObjectData(SerializationInfo info, StreamingContext context) {
        info.FullTypeName = "PlayerData";
        info.AddValue("PlayedTime", 3600);
        info.AddValue("Coins", 250);
        info.AddValue("GoalIndex", 4);
        info.AddValue("GoalValue", 0.5f);
        info.AddValue("_legacyBonus", 77);
        info.AddValue("_buyItems", new List<string> { "Skate" });
        info.AddValue("_levelRecords", new Dictionary<string, int> { { "Stairs", 1200 } });
        info.AddValue("_statistics", new Dictionary<string, int>());
    }
}

[Serializable] public class FlingoutData {
    public DateTime Time;
    public string DollName;
    public string LevelName;
    public int PoseIndex;
    public string VehicleName;
    public string[] PropNames;
    public int Score;
    public List<int[]> SpawnedIds;
}

[Serializable] public class AllPrimitives {
    public bool True, False;
    public byte Byte;
    public sbyte SByte;
    public char Ascii, Cyrillic, Euro;
    public short Int16;
    public ushort UInt16;
    public int Int32;
    public uint UInt32;
    public long Int64;
    public ulong UInt64;
    public float Single;
    public double Double;
    public decimal Decimal;
    public TimeSpan Span;
    public DateTime Unspecified, Utc, Local;
    public string NullText, EmptyText, Latin, CyrillicText, Emoji;
    public object NullObject, FloatObject, TextObject, IntObject;
}

[Serializable] public class Collections {
    public List<int> Ints;
    public List<byte> Bytes;
    public List<string> Strings;
    public List<CustomVector3> Records;
    public List<int[]> IntArrays;
    public List<int> EmptyInts;
    public List<string> EmptyStrings;
    public List<CustomVector3> EmptyRecords;
    public Dictionary<int, byte> IntToByte;
    public Dictionary<string, int> StringToInt;
    public Dictionary<string, CustomVector3> StringToRecord;
    public Dictionary<int, byte> EmptyIntToByte;
    public Dictionary<string, int> EmptyStringToInt;
}

[Serializable] public class Node {
    public string Name;
    public Node Child;
}

static class Cases {
    public static readonly string[] Names = {
        "primitives", "player_data", "player_data_old", "flingout_data", "flingout_data_on_foot",
        "custom_level", "replay", "collections", "nested",
    };

    static DateTime Ticks(long ticks, DateTimeKind kind) { return new DateTime(ticks, kind); }

    public static object Make(string name) {
        switch (name) {
        case "primitives": return new AllPrimitives {
            True = true, False = false, Byte = 255, SByte = -128,
            Ascii = 'A', Cyrillic = '\u0436', Euro = '\u20AC',
            Int16 = short.MinValue, UInt16 = ushort.MaxValue, Int32 = int.MinValue, UInt32 = uint.MaxValue,
            Int64 = long.MinValue, UInt64 = ulong.MaxValue, Single = -1.5e-7f, Double = Math.PI,
            Decimal = 12345.678m, Span = new TimeSpan(-36000000001L),
            Unspecified = Ticks(630822816000000000L, DateTimeKind.Unspecified),
            Utc = Ticks(637134336000000000L, DateTimeKind.Utc),
            Local = Ticks(3155378975999999999L, DateTimeKind.Local),
            NullText = null, EmptyText = "", Latin = "Flingdoll", CyrillicText = "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440",
            Emoji = "doll \U0001F600 \U0001F4A5",
            NullObject = null, FloatObject = 2.5f, TextObject = "Crash", IntObject = 42,
        };
        case "player_data": return new PlayerData {
            PlayedTime = 86400, Coins = 1234567, GoalIndex = 17, GoalValue = 0.75f,
            _favoriteOnlineLevels = new List<int> { 5, 9, 1000000 },
            _myOnlineLevels = new List<int>(),
            _levelsRates = new Dictionary<int, byte> { { 5, 4 }, { 9, 1 }, { 12, 5 } },
            _buyItems = new List<string> { "Skate", "\u0421\u0430\u043d\u0438", "Rocket" },
            _levelRecords = new Dictionary<string, int> { { "Stairs", 1200 }, { "Ramp", -3 } },
            _statistics = new Dictionary<string, int>(),
        };
        case "player_data_old": return new OldPlayerData();
        case "player_data_old read": return new PlayerData {
            PlayedTime = 3600, Coins = 250, GoalIndex = 4, GoalValue = 0.5f,
            _buyItems = new List<string> { "Skate" },
            _levelRecords = new Dictionary<string, int> { { "Stairs", 1200 } },
            _statistics = new Dictionary<string, int>(),
        };
        case "flingout_data": return new FlingoutData {
            Time = Ticks(637500000000000000L, DateTimeKind.Local), DollName = "", LevelName = "CustomMy Level",
            PoseIndex = 2, VehicleName = "Bike", PropNames = new[] { "Cone", "", null, "Cone" }, Score = 98765,
            SpawnedIds = new List<int[]> { new[] { 1, 2, 3 }, new int[0], new[] { 7 } },
        };
        case "flingout_data_on_foot": return new FlingoutData {
            Time = Ticks(637500000010000000L, DateTimeKind.Local), DollName = "Punk", LevelName = "Stairs",
            PoseIndex = 0, VehicleName = null, PropNames = new string[0], Score = 0, SpawnedIds = null,
        };
        case "custom_level": return MakeLevel();
        case "replay": return MakeReplay();
        case "collections": {
            var shared = new CustomVector3(1, 2, 3);
            var c = new Collections {
                Ints = new List<int> { 1, -2, int.MaxValue }, Bytes = new List<byte> { 0, 128, 255 },
                Strings = new List<string> { "a", null, "", "a", "\u0436" },
                Records = new List<CustomVector3> { shared, null, new CustomVector3(4, 5, 6), shared },
                IntArrays = new List<int[]> { new[] { 1 }, null, new int[0] },
                EmptyInts = new List<int>(), EmptyStrings = new List<string>(), EmptyRecords = new List<CustomVector3>(),
                IntToByte = new Dictionary<int, byte> { { -1, 0 }, { 7, 255 } },
                StringToInt = new Dictionary<string, int> { { "", 0 }, { "\U0001F600", 1 } },
                StringToRecord = new Dictionary<string, CustomVector3> { { "zone", shared }, { "none", null } },
                EmptyIntToByte = new Dictionary<int, byte>(), EmptyStringToInt = new Dictionary<string, int>(),
            };
            return c;
        }
        case "nested": {
            Node root = null;
            for (int i = 6; i >= 1; --i) root = new Node { Name = "level " + i, Child = root };
            return root;
        }
        }
        throw new ArgumentException(name);
    }

    static CustomLevel MakeLevel() {
        var shared = new CustomVector3(1.5f, -2, 0);
        var level = new CustomLevel {
            Name = "\u0423\u0440\u043e\u0432\u0435\u043d\u044c 1",
            Image = new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 255 },
            Time = Ticks(637600000000000000L, DateTimeKind.Local),
            ZorblingZonePosition = new CustomVector3(0, 5, 0.1f), IsValid = true,
            CameraPosition = new CustomVector3(-2, -3, -100), CameraOrtho = 14,
        };
        level.LevelItemsInfo.Add(new LevelItemInfo { Name = "Ramp", Position = shared, Rotation = new CustomVector3(0, 0, 30),
            Scale = new CustomVector3(1, 1, 1), Speed = 0, IsKinematic = true });
        level.LevelItemsInfo.Add(new LevelItemInfo { Name = "Saw", Position = shared, Rotation = null,
            Scale = new CustomVector3(2, 2, 1), Speed = 3, IsKinematic = false });
        level.LevelItemsInfo.Add(new LevelItemInfo { Name = "Ramp", Position = new CustomVector3(9, 0, 0),
            Rotation = new CustomVector3(0, 0, -30), Scale = new CustomVector3(1, 1, 1), Speed = -1, IsKinematic = true });
        return level;
    }

    static ReplaySystem.Models.Replay MakeReplay() {
        var replay = new ReplaySystem.Models.Replay();
        string spine = "Doll/spine1";
        var curve = new ReplaySystem.Models.ReplayCurve { GameObjectPath = spine, Type = typeof(ReplayKinds.Transform), PropertyName = "localPosition.x" };
        for (int i = 0; i < 5; ++i) curve.Keys.Add(new ReplaySystem.Models.ReplayKey { Time = i / 15f, Value = i * 0.5f - 1 });
        replay.Curves.Add(curve);
        replay.Curves.Add(new ReplaySystem.Models.ReplayCurve { GameObjectPath = spine, Type = typeof(ReplayKinds.Transform), PropertyName = "localPosition.y" });
        var wheel = new ReplaySystem.Models.ReplayCurve { GameObjectPath = "Bike/Wheel", Type = typeof(ReplayKinds.Vehicle), PropertyName = "_score" };
        for (int i = 0; i < 3; ++i) wheel.Keys.Add(new ReplaySystem.Models.ReplayKey { Time = i, Value = -i });
        replay.Curves.Add(wheel);
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 0.5f, GameObjectPath = spine, MethodName = "PlaySound", MethodParameter = null });
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 1.25f, GameObjectPath = "", MethodName = "SlowMo", MethodParameter = 0.2f });
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 2, GameObjectPath = "Bike", MethodName = "Burst", MethodParameter = "Sparks" });
        replay.CustomLevel = MakeLevel();
        replay.CustomLevel.Image = null;
        return replay;
    }
}

// Compares two object graphs field by field; reference objects must be shared the
// same way on both sides.
class GraphComparer {
    readonly Dictionary<object, object> _pairs = new Dictionary<object, object>(new IdentityComparer());
    public readonly List<string> Differences = new List<string>();

    class IdentityComparer : IEqualityComparer<object> {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
    }

    public void Compare(string path, object expected, object actual) {
        if (expected == null || actual == null) {
            if (expected != null || actual != null) Differences.Add(path + ": " + Show(expected) + " != " + Show(actual));
            return;
        }
        Type type = expected.GetType();
        if (type != actual.GetType()) { Differences.Add(path + ": type " + type + " != " + actual.GetType()); return; }
        if (type.IsPrimitive || type == typeof(string) || type == typeof(decimal) || type == typeof(DateTime) ||
            type == typeof(TimeSpan) || expected is Type) {
            bool same = expected.Equals(actual);
            if (expected is DateTime) same = same && ((DateTime)expected).Kind == ((DateTime)actual).Kind;
            if (!same) Differences.Add(path + ": " + Show(expected) + " != " + Show(actual));
            return;
        }
        if (!type.IsValueType) {
            object seen;
            if (_pairs.TryGetValue(expected, out seen)) {
                if (!ReferenceEquals(seen, actual)) Differences.Add(path + ": sharing differs");
                return;
            }
            _pairs[expected] = actual;
        }
        if (expected is IDictionary) {
            var e = (IDictionary)expected; var a = (IDictionary)actual;
            if (e.Count != a.Count) { Differences.Add(path + ": count " + e.Count + " != " + a.Count); return; }
            foreach (DictionaryEntry entry in e) {
                if (!a.Contains(entry.Key)) { Differences.Add(path + ": key " + entry.Key + " missing"); continue; }
                Compare(path + "[" + entry.Key + "]", entry.Value, a[entry.Key]);
            }
            return;
        }
        if (expected is IList) {
            var e = (IList)expected; var a = (IList)actual;
            if (e.Count != a.Count) { Differences.Add(path + ": count " + e.Count + " != " + a.Count); return; }
            for (int i = 0; i < e.Count; ++i) Compare(path + "[" + i + "]", e[i], a[i]);
            return;
        }
        foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            Compare(path + "." + field.Name, field.GetValue(expected), field.GetValue(actual));
    }

    static string Show(object o) { return o == null ? "null" : o.ToString(); }
}

static class Program {
    static byte[] Serialize(object o) {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, o);
        return stream.ToArray();
    }

    static object Deserialize(byte[] bytes) {
        return new BinaryFormatter().Deserialize(new MemoryStream(bytes));
    }

    static int Time(string file, int rounds) {
        byte[] bytes = File.ReadAllBytes(file);
        object graph = Deserialize(bytes);  // the first round loads and compiles the code
        Serialize(graph);
        var read = new List<double>();
        var write = new List<double>();
        for (int i = 0; i < rounds; ++i) {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            graph = Deserialize(bytes);
            read.Add(clock.Elapsed.TotalMilliseconds);
            clock.Restart();
            Serialize(graph);
            write.Add(clock.Elapsed.TotalMilliseconds);
        }
        read.Sort();
        write.Sort();
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        Console.WriteLine("read_ms " + read[rounds / 2].ToString(invariant) + " write_ms " +
                          write[rounds / 2].ToString(invariant));
        return 0;
    }

    static int Main(string[] args) {
        int rounds;
        if (args.Length == 3 && args[0] == "time" && int.TryParse(args[2], out rounds) && rounds > 0)
            return Time(args[1], rounds);
        if (args.Length > 0 && args[0].StartsWith("level-") && Type.GetType("LevelReference") != null) return (int)Type.GetType("LevelReference").GetMethod("Run").Invoke(null, new object[] { args });
        if (args.Length != 2 || (args[0] != "write" && args[0] != "check")) {
            Console.Error.WriteLine("usage: NrbfReference.exe write|check DIR, or time FILE ROUNDS");
            return 2;
        }
        string dir = args[1];
        int failures = 0;
        foreach (string name in Cases.Names) {
            if (args[0] == "write") {
                File.WriteAllBytes(Path.Combine(dir, name + ".bin"), Serialize(Cases.Make(name)));
                continue;
            }
            string ours = Path.Combine(dir, name + ".ours.bin");
            if (!File.Exists(ours)) continue;
            try {
                object actual = Deserialize(File.ReadAllBytes(ours));
                var comparer = new GraphComparer();
                // The old record comes back as the current one, its online collections absent.
                object expected = Cases.Make(name == "player_data_old" ? "player_data_old read" : name);
                comparer.Compare(name, expected, actual);
                foreach (string difference in comparer.Differences) Console.Error.WriteLine(difference);
                if (comparer.Differences.Count > 0) ++failures;
                File.WriteAllBytes(Path.Combine(dir, name + ".mono.bin"), Serialize(actual));
            } catch (Exception e) {
                Console.Error.WriteLine(name + ": " + e);
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    }
}
