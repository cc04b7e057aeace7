// Reference side of the replay file tests, run under Mono: the game's replay and run
// record classes under their own names, written and read by the framework's
// BinaryFormatter. Streams of the game carry the game's library names ("Flingdoll",
// "Engine"); this program takes every record by its class name, whatever library it
// names, as the game's reader does.
//
//   mono ReplayReference.exe write DIR        writes DIR/game_replay.bin and DIR/game_run_record.bin
//   mono ReplayReference.exe check DIR        reads DIR/<case>.ours.bin, compares each with the expected
//                                             object, re-writes it to DIR/<case>.mono.bin; exits 1 on a difference
//   mono ReplayReference.exe time FILE COUNT  reads the replay in FILE and writes it again COUNT times each,
//                                             and prints the milliseconds one read and one write take
//
// The expected objects below and those of tests/replay/replay_reference_cases.h must agree.

using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text.RegularExpressions;

// The component kinds a curve names.
namespace Engine {
public class Transform {}
public class SpriteRenderer {}
public class Camera {}
}
namespace ReplaySystem { public class ScoreReplayElement {} }
public class Vehicle {}
public class VehicleWheel {}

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
    public CustomLevels.CustomLevel CustomLevel;
}
}

namespace CustomLevels {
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

static class ReplayCases {
    public static readonly string[] Names = { "game_replay", "game_run_record" };

    public static object Make(string name) {
        if (name == "game_replay") return MakeReplay();
        if (name == "game_run_record") return new FlingoutData {
            Time = new DateTime(638400000000000000L, DateTimeKind.Local), DollName = "Simple",
            LevelName = "Custom\u0422\u0440\u0430\u0441\u0441\u0430 1", PoseIndex = 2, VehicleName = "Bike",
            PropNames = new[] { "Cone", "" }, Score = 98765,
            SpawnedIds = new List<int[]> { new[] { 1, 2 }, new int[0], new[] { 7 } },
        };
        throw new ArgumentException(name);
    }

    static ReplaySystem.Models.ReplayCurve Curve(string path, Type type, string property, int keys, float step) {
        var curve = new ReplaySystem.Models.ReplayCurve { GameObjectPath = path, Type = type, PropertyName = property };
        for (int i = 0; i < keys; ++i)
            curve.Keys.Add(new ReplaySystem.Models.ReplayKey { Time = i / 15f, Value = i * step - 1 });
        return curve;
    }

    static ReplaySystem.Models.Replay MakeReplay() {
        var replay = new ReplaySystem.Models.Replay();
        string spine = "Doll/spine1";
        replay.Curves.Add(Curve(spine, typeof(Engine.Transform), "localPosition.x", 5, 0.5f));
        replay.Curves.Add(Curve(spine, typeof(Engine.Transform), "localRotation.z", 5, 0.25f));
        replay.Curves.Add(Curve("Doll/head", typeof(Engine.SpriteRenderer), "m_Color.a", 2, 0.75f));
        replay.Curves.Add(Curve("Camera", typeof(Engine.Camera), "orthographic size", 3, 2));
        replay.Curves.Add(Curve("Score", typeof(ReplaySystem.ScoreReplayElement), "_score", 3, 100));
        replay.Curves.Add(Curve("Bike(Clone)", typeof(Vehicle), "_engineAudioValue", 4, 0.125f));
        replay.Curves.Add(Curve("Bike(Clone)/wheel", typeof(VehicleWheel), "_angularSpeed", 4, -8));
        replay.Curves.Add(Curve("Custom\u0422\u0440\u0430\u0441\u0441\u0430 1/\u043f\u0438\u043b\u0430", typeof(Engine.Transform), "localRotation.w", 0, 1));
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 0.5f, GameObjectPath = "Doll", MethodName = "SlowMo", MethodParameter = null });
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 0.75f, GameObjectPath = "Doll", MethodName = "Scream", MethodParameter = 1.25f });
        replay.Events.Add(new ReplaySystem.Models.ReplayEvent { Time = 1, GameObjectPath = "Doll/head", MethodName = "ShowDamage", MethodParameter = "12.5_1.25;-0.5;0" });
        replay.CustomLevel = new CustomLevels.CustomLevel {
            Name = "\u0422\u0440\u0430\u0441\u0441\u0430 1", Image = null,
            Time = new DateTime(638300000000000000L, DateTimeKind.Local),
            ZorblingZonePosition = new CustomLevels.CustomVector3(0, 5, 0.5f), IsValid = true,
            CameraPosition = new CustomLevels.CustomVector3(-2, -3, -100), CameraOrtho = 14,
        };
        replay.CustomLevel.LevelItemsInfo.Add(new CustomLevels.LevelItemInfo {
            Name = "Saw", Position = new CustomLevels.CustomVector3(1, 2, 0), Rotation = null,
            Scale = new CustomLevels.CustomVector3(1, 1, 1), Speed = 3, IsKinematic = true });
        return replay;
    }
}

// Takes a class from this program by its name, whatever library the stream names.
class AnyLibraryBinder : SerializationBinder {
    static readonly Regex Qualified = new Regex(@"\[([^\[\],]+), [^\[\]]+\]");

    public override Type BindToType(string assemblyName, string typeName) {
        Assembly own = Assembly.GetExecutingAssembly();
        // Type arguments of the framework's generics name their library too.
        string local = Qualified.Replace(typeName, m => {
            string inner = m.Groups[1].Value;
            Type t = own.GetType(inner);
            return t != null ? "[" + t.AssemblyQualifiedName + "]" : m.Value;
        });
        return own.GetType(local) ?? Type.GetType(local + ", " + assemblyName) ?? Type.GetType(local);
    }
}

static class ReplayProgram {
    static BinaryFormatter Formatter() { return new BinaryFormatter { Binder = new AnyLibraryBinder() }; }

    static byte[] Serialize(object o) {
        var stream = new MemoryStream();
        Formatter().Serialize(stream, o);
        return stream.ToArray();
    }

    static object Deserialize(byte[] bytes) { return Formatter().Deserialize(new MemoryStream(bytes)); }

    // Field by field; lists element by element; type references by full name.
    static void Compare(string path, object expected, object actual, List<string> differences) {
        if (expected == null || actual == null) {
            if (expected != actual) differences.Add(path + ": " + (expected ?? "null") + " != " + (actual ?? "null"));
            return;
        }
        if (expected is Type) {
            if (((Type)expected).FullName != ((Type)actual).FullName) differences.Add(path + ": " + expected + " != " + actual);
            return;
        }
        Type type = expected.GetType();
        if (type != actual.GetType()) { differences.Add(path + ": type " + type + " != " + actual.GetType()); return; }
        if (type.IsPrimitive || type == typeof(string) || type == typeof(DateTime)) {
            bool same = expected.Equals(actual);
            if (expected is DateTime) same = same && ((DateTime)expected).Kind == ((DateTime)actual).Kind;
            if (!same) differences.Add(path + ": " + expected + " != " + actual);
            return;
        }
        if (expected is IList) {
            var e = (IList)expected; var a = (IList)actual;
            if (e.Count != a.Count) { differences.Add(path + ": count " + e.Count + " != " + a.Count); return; }
            for (int i = 0; i < e.Count; ++i) Compare(path + "[" + i + "]", e[i], a[i], differences);
            return;
        }
        foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
            Compare(path + "." + field.Name, field.GetValue(expected), field.GetValue(actual), differences);
    }

    static int Time(string file, int count) {
        byte[] bytes = File.ReadAllBytes(file);
        object replay = Deserialize(bytes);
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < count; ++i) Deserialize(bytes);
        double read = clock.Elapsed.TotalMilliseconds / count;
        clock.Restart();
        for (int i = 0; i < count; ++i) Serialize(replay);
        double write = clock.Elapsed.TotalMilliseconds / count;
        Console.WriteLine("read_ms " + read.ToString("F3", System.Globalization.CultureInfo.InvariantCulture) +
                          " write_ms " + write.ToString("F3", System.Globalization.CultureInfo.InvariantCulture) +
                          " bytes " + bytes.Length);
        return 0;
    }

    static int Main(string[] args) {
        // The game's type references name libraries of its own ("Engine", "Flingdoll").
        AppDomain.CurrentDomain.AssemblyResolve += (sender, e) => Assembly.GetExecutingAssembly();
        if (args.Length == 3 && args[0] == "time") return Time(args[1], int.Parse(args[2]));
        if (args.Length != 2 || (args[0] != "write" && args[0] != "check")) {
            Console.Error.WriteLine("usage: ReplayReference.exe write|check DIR, or time FILE COUNT");
            return 2;
        }
        string dir = args[1];
        int failures = 0;
        foreach (string name in ReplayCases.Names) {
            if (args[0] == "write") {
                File.WriteAllBytes(Path.Combine(dir, name + ".bin"), Serialize(ReplayCases.Make(name)));
                continue;
            }
            string ours = Path.Combine(dir, name + ".ours.bin");
            if (!File.Exists(ours)) continue;
            try {
                object actual = Deserialize(File.ReadAllBytes(ours));
                var differences = new List<string>();
                Compare(name, ReplayCases.Make(name), actual, differences);
                foreach (string difference in differences) Console.Error.WriteLine(difference);
                if (differences.Count > 0) ++failures;
                File.WriteAllBytes(Path.Combine(dir, name + ".mono.bin"), Serialize(actual));
            } catch (Exception e) {
                Console.Error.WriteLine(name + ": " + e);
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    }
}
