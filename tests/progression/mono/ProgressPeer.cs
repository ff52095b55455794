// A real binary-formatter peer for the progress file. Compiled to "Assembly-CSharp.exe" so that its
// UserProgress class lives in the library the game's files name.
//   mono Assembly-CSharp.exe write DIR   writes one progress file per case into DIR
//   mono Assembly-CSharp.exe read FILE   prints the three maps of a progress file, one line per entry
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class UserProgress
{
    public Dictionary<string, int> IntValues = new Dictionary<string, int>();
    public Dictionary<string, float> FloatValues = new Dictionary<string, float>();
    public Dictionary<string, string> StringValues = new Dictionary<string, string>();
}

public static class ProgressPeer
{
    static void Save(string path, UserProgress p)
    {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, p);
    }

    static void WriteCases(string dir)
    {
        // Populated: a null value, an empty string, non-ASCII text, one string instance shared by two
        // values, and a dictionary that was never written to.
        var p = new UserProgress();
        p.IntValues["Coins"] = 1250;
        p.IntValues["KeysCount"] = 3;
        p.IntValues["EnableBloom"] = 0;
        p.IntValues["last_completed_level_index"] = -1;
        p.IntValues["skin_coin_skin_0"] = 1;
        string shared = "popart_n_007";
        p.StringValues["last_completed_level"] = shared;
        p.StringValues["also_level"] = shared;
        p.StringValues["current_skin"] = "";
        p.StringValues["nothing"] = null;
        p.StringValues["grüße_日本"] = "Ünïcødé ✓ 🍹";
        Save(Path.Combine(dir, "populated.gd"), p);

        // Cleared: every dictionary was written to and then emptied (a pairs array of length 0).
        var c = new UserProgress();
        c.IntValues["a"] = 1; c.IntValues.Clear();
        c.FloatValues["f"] = 1.5f; c.FloatValues.Clear();
        c.StringValues["s"] = "x"; c.StringValues.Clear();
        Save(Path.Combine(dir, "cleared.gd"), c);

        // Floats survive too, although the game never stores any.
        var f = new UserProgress();
        f.FloatValues["half"] = 0.5f;
        f.FloatValues["neg"] = -3.25f;
        Save(Path.Combine(dir, "floats.gd"), f);

        Save(Path.Combine(dir, "fresh.gd"), new UserProgress());
    }

    static string Quote(string s)
    {
        return s == null ? "null" : "\"" + s + "\"";
    }

    static void Print(UserProgress p)
    {
        foreach (var kv in p.IntValues.OrderBy(k => k.Key, StringComparer.Ordinal))
            Console.WriteLine("int " + Quote(kv.Key) + " " + kv.Value.ToString(CultureInfo.InvariantCulture));
        foreach (var kv in p.FloatValues.OrderBy(k => k.Key, StringComparer.Ordinal))
            Console.WriteLine("float " + Quote(kv.Key) + " " + kv.Value.ToString("R", CultureInfo.InvariantCulture));
        foreach (var kv in p.StringValues.OrderBy(k => k.Key, StringComparer.Ordinal))
            Console.WriteLine("string " + Quote(kv.Key) + " " + Quote(kv.Value));
    }

    public static int Main(string[] args)
    {
        Console.OutputEncoding = new System.Text.UTF8Encoding(false);
        if (args.Length == 2 && args[0] == "write") { WriteCases(args[1]); return 0; }
        if (args.Length == 2 && args[0] == "read")
        {
            using (var f = File.OpenRead(args[1]))
            {
                var p = new BinaryFormatter().Deserialize(f) as UserProgress;
                if (p == null) { Console.Error.WriteLine("root is not a UserProgress"); return 2; }
                Print(p);
            }
            return 0;
        }
        Console.Error.WriteLine("usage: write DIR | read FILE");
        return 1;
    }
}
