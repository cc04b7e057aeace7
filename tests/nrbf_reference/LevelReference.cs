// Level files on the reference side, run under Mono with NrbfReference.cs: the custom
// level records with the game's class names, written and read by the framework's
// BinaryFormatter.
//
//   mono NrbfReference.exe level-write DIR   writes every level case to DIR/<case>.lvl
//   mono NrbfReference.exe level-check DIR   reads DIR/<case>.ours.lvl (our writer's files,
//                                            under the game's library name), compares each
//                                            with the expected level and re-writes it to
//                                            DIR/<case>.mono.lvl; exits 1 on any difference
//
// The expected levels here and those of tests/editor/storage/level_file_reference_test.cpp
// must agree.

using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text.RegularExpressions;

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

// Finds this program's classes by name whatever library a stream names: our files are
// written under the game's library.
sealed class AnyLibraryBinder : SerializationBinder {
    static readonly Assembly Local = typeof(AnyLibraryBinder).Assembly;

    public override Type BindToType(string assemblyName, string typeName) {
        Type local = Local.GetType(typeName);
        if (local != null) return local;
        string name = Regex.Replace(typeName, @"\[\[([^,\[\]]+), [^\[\]]+\]\]", m =>
            Local.GetType(m.Groups[1].Value) != null ? "[[" + m.Groups[1].Value + ", " + Local.FullName + "]]" : m.Value);
        return Type.GetType(name + ", " + assemblyName, true);
    }
}

static class LevelReference {
    public static readonly string[] Names = { "level_full", "level_new" };

    static CustomLevels.CustomVector3 V(float x, float y, float z) { return new CustomLevels.CustomVector3(x, y, z); }

    public static CustomLevels.CustomLevel Make(string name) {
        switch (name) {
        case "level_full": {
            var shared = V(1.5f, -2, 0);
            var level = new CustomLevels.CustomLevel {
                Name = "\u0423\u0440\u043e\u0432\u0435\u043d\u044c 1",
                Image = new byte[] { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52,
                                     0, 0, 0, 240, 0, 0, 0, 180, 8, 6, 0, 0, 0 },
                Time = new DateTime(637600000000000000L, DateTimeKind.Local),
                ZorblingZonePosition = V(3, 8, 0.1f), IsValid = true,
                CameraPosition = V(-2, -3, -100), CameraOrtho = 11.5f,
            };
            level.LevelItemsInfo.Add(new CustomLevels.LevelItemInfo { Name = "Block", Position = shared,
                Rotation = V(0, 0, 30), Scale = V(2, 1, 1), Speed = 0, IsKinematic = true });
            level.LevelItemsInfo.Add(new CustomLevels.LevelItemInfo { Name = "Saw", Position = shared, Rotation = null,
                Scale = V(1, 1, 1), Speed = -7, IsKinematic = false });
            level.LevelItemsInfo.Add(new CustomLevels.LevelItemInfo { Name = "Fan", Position = V(9, 0, 0),
                Rotation = V(0, 0, -90), Scale = V(1, 1, 1), Speed = 10, IsKinematic = true });
            return level;
        }
        case "level_new":
            return new CustomLevels.CustomLevel {
                Name = "CustomLevel", Image = null, Time = new DateTime(0L, DateTimeKind.Unspecified),
                ZorblingZonePosition = V(0, 5, 0.1f), IsValid = false,
                CameraPosition = V(-2, -3, -100), CameraOrtho = 14,
            };
        }
        throw new ArgumentException(name);
    }

    public static int Run(string[] args) {
        if (args.Length != 2 || (args[0] != "level-write" && args[0] != "level-check")) {
            Console.Error.WriteLine("usage: NrbfReference.exe level-write|level-check DIR");
            return 2;
        }
        string dir = args[1];
        int failures = 0;
        foreach (string name in Names) {
            if (args[0] == "level-write") {
                var stream = new MemoryStream();
                new BinaryFormatter().Serialize(stream, Make(name));
                File.WriteAllBytes(Path.Combine(dir, name + ".lvl"), stream.ToArray());
                continue;
            }
            string ours = Path.Combine(dir, name + ".ours.lvl");
            if (!File.Exists(ours)) { Console.Error.WriteLine(name + ": no file of ours"); ++failures; continue; }
            try {
                var formatter = new BinaryFormatter { Binder = new AnyLibraryBinder() };
                object actual = formatter.Deserialize(new MemoryStream(File.ReadAllBytes(ours)));
                var comparer = new GraphComparer();
                comparer.Compare(name, Make(name), actual);
                foreach (string difference in comparer.Differences) Console.Error.WriteLine(difference);
                if (comparer.Differences.Count > 0) ++failures;
                var again = new MemoryStream();
                new BinaryFormatter().Serialize(again, actual);
                File.WriteAllBytes(Path.Combine(dir, name + ".mono.lvl"), again.ToArray());
            } catch (Exception e) {
                Console.Error.WriteLine(name + ": " + e);
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    }
}
