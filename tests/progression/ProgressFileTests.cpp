#include <gtest/gtest.h>
#include <map>
#include <string>
#include "../platform/system/NrbfBytes.h"
#include "platform/system/Files.h"
#include "platform/system/NrbfReader.h"
#include "progression/ProgressFile.h"

namespace {

const std::string kPlatformLib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
std::string Q(const std::string& t) { return "[" + t + ", " + kPlatformLib + "]"; }
std::string Dict(const std::string& v) { return "System.Collections.Generic.Dictionary`2[" + Q("System.String") + "," + Q(v) + "]"; }
std::string Pair(const std::string& v) { return "System.Collections.Generic.KeyValuePair`2[" + Q("System.String") + "," + Q(v) + "]"; }

ProgressMaps Populated() {
    ProgressMaps m;
    m.IntValues = {{"Coins", 1250}, {"KeysCount", 3}, {"EnableBloom", 0}, {"last_completed_level_index", -1}, {"skin_coin_skin_0", 1}, {"skin_coin_skin_1", 1}};
    m.StringValues = {{"current_skin", "coin_skin_2"}, {"last_completed_level", "popart_n_007"}, {"empty", ""}, {"ü日本", "✓"}};
    return m;
}

template <class Map>
Map RootDictionary(const std::string& fixture) {
    std::string bytes, error;
    EXPECT_TRUE(Files::ReadAll(std::string(POURLINE_FIXTURES_DIR) + "/nrbf/" + fixture, bytes, &error)) << error;
    NrbfGraph graph;
    EXPECT_TRUE(NrbfReader::Read(bytes, graph, &error)) << error;
    Map map;
    EXPECT_TRUE(ProgressFile::ReadDictionary(graph, graph.Root(), map, &error)) << fixture << ": " << error;
    return map;
}

TEST(ProgressFile, ReadsDictionariesWrittenByDotNet) {
    using Ints = std::map<std::string, int32_t>;
    using Texts = std::map<std::string, std::string>;
    EXPECT_EQ(RootDictionary<Ints>("sharplearning_netfx_dict_string_int.bin"),
              (Ints{{"Test1", 0}, {"Test2", 1}, {"Test3", 2}, {"Test4", 3}, {"Test5", 4}}));
    Texts expected;
    for (const char* k : {"432", "433", "488", "434", "486", "487", "489"}) expected[k] = "#10/04/2025-30/04/2025#";
    EXPECT_EQ(RootDictionary<Texts>("viewstate_netfx_dict_string_string.bin"), expected);
    EXPECT_TRUE(RootDictionary<Ints>("viewstate_netfx_empty_dict_string_int.bin").empty());
    EXPECT_TRUE(RootDictionary<Texts>("viewstate_netfx20_empty_dict_string_string.bin").empty());
}

TEST(ProgressFile, RoundTripIsExactAndByteStable) {
    ProgressMaps maps = Populated();
    std::string first = ProgressFile::Encode(maps);
    ProgressMaps back;
    std::string error;
    ASSERT_TRUE(ProgressFile::Decode(first, back, &error)) << error;
    EXPECT_EQ(back, maps);
    EXPECT_TRUE(back.FloatValues.empty());
    EXPECT_EQ(ProgressFile::Encode(back), first);

    ProgressMaps empty;
    ASSERT_TRUE(ProgressFile::Decode(ProgressFile::Encode(empty), back, &error)) << error;
    EXPECT_EQ(back, empty);
}

/// The same store as a different writer could lay it out: dictionaries written inline inside the root,
/// pair metadata reused through class-with-id, keys shared by reference, members pointing forward,
/// the comparer of another runtime and a null string value.
TEST(ProgressFile, ReadsOtherLegalEncodings) {
    NrbfBytes b;
    b.Header(1).U8(12).I32(2).Str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(3).I32(1).Str("UserProgress").I32(3).Str("IntValues").Str("FloatValues").Str("StringValues").I32(2);  // no member types
    // IntValues, inline, with member types.
    b.U8(4).I32(3).Str(Dict("System.Int32")).I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0).U8(2).U8(0).U8(2).U8(8).U8(8);
    b.I32(77).U8(9).I32(20).I32(7).U8(9).I32(21);  // comparer and pairs both forward
    // FloatValues: never written to, and written untyped.
    b.U8(2).I32(4).Str(Dict("System.Single")).I32(3).Str("Version").Str("Comparer").Str("HashSize");
    b.U8(8).U8(8).I32(0).U8(9).I32(20).U8(8).U8(8).I32(0);
    // StringValues: a reference forward.
    b.U8(9).I32(5);
    // The comparer, as another runtime names it.
    b.U8(4).I32(20).Str("System.Collections.Generic.GenericEqualityComparer`1[" + Q("System.String") + "]").I32(0);
    // IntValues pairs as an object array.
    b.U8(16).I32(21).I32(2);
    b.U8(4).I32(-1).Str(Pair("System.Int32")).I32(2).Str("key").Str("value").U8(1).U8(0).U8(8);
    b.U8(6).I32(30).Str("Coins").I32(40);
    b.U8(1).I32(-2).I32(-1).U8(6).I32(31).Str("KeysCount").I32(2);
    // StringValues with its pairs array inline; a key string shared by a reference is legal too.
    b.U8(4).I32(5).Str(Dict("System.String")).I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0).U8(2).U8(0).U8(2).U8(8).U8(8);
    b.I32(2).U8(9).I32(20).I32(3);
    b.U8(7).I32(22).U8(0).I32(1).I32(2).U8(3).Str(Pair("System.String"));
    b.U8(4).I32(-3).Str(Pair("System.String")).I32(2).Str("key").Str("value").U8(1).U8(1);
    b.U8(6).I32(32).Str("current_skin").U8(9).I32(30);       // the value shares the string "Coins"
    b.U8(1).I32(-4).I32(-3).U8(6).I32(33).Str("nothing").U8(10);  // a null value
    b.U8(11);

    ProgressMaps maps;
    std::string error;
    ASSERT_TRUE(ProgressFile::Decode(b.out, maps, &error)) << error;
    EXPECT_EQ(maps.IntValues, (std::map<std::string, int32_t>{{"Coins", 40}, {"KeysCount", 2}}));
    EXPECT_TRUE(maps.FloatValues.empty());
    EXPECT_EQ(maps.StringValues, (std::map<std::string, std::string>{{"current_skin", "Coins"}, {"nothing", ""}}));
}

TEST(ProgressFile, EveryTruncationIsAnErrorNotACrash) {
    ProgressMaps small;
    small.IntValues = {{"Coins", 5}};
    small.StringValues = {{"current_skin", "x"}};
    std::string bytes = ProgressFile::Encode(small);
    for (size_t n = 0; n < bytes.size(); ++n) {
        ProgressMaps maps;
        std::string error;
        ASSERT_FALSE(ProgressFile::Decode(std::string_view(bytes).substr(0, n), maps, &error)) << n;
        ASSERT_EQ(error.rfind("byte ", 0), 0u) << n << ": " << error;
    }
}

/// Damage that keeps the stream well formed but breaks the progress graph.
TEST(ProgressFile, RefusesGraphsThatAreNotAProgressStore) {
    std::string good = ProgressFile::Encode(Populated());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // Same-length edits keep every length prefix right.
    std::vector<Case> cases = {
        {"wrong root class", replaced("UserProgress", "UserProgresz"), "the root object is a \"UserProgresz\", not a \"UserProgress\""},
        {"missing member", replaced("StringValues", "StringValuez"), "has no member \"StringValues\""},
        {"missing key", replaced(std::string("\x03key", 4), std::string("\x03kez", 4)), "has no member \"key\""},
        {"duplicate key", replaced("skin_coin_skin_1", "skin_coin_skin_0"), "appears twice"},
        {"wrong value type", replaced(std::string("\x05value\x01\x00\x08", 9), std::string("\x05value\x01\x00\x0b", 9)), "not a 32-bit integer"},
    };
    // A null key: the first string record of the int pairs replaced by a null record, rest shifted.
    {
        std::string s = good;
        size_t at = s.find("\x05" "Coins");
        ASSERT_NE(at, std::string::npos);
        at -= 5;  // record type and id before the length-prefixed text
        s.replace(at, 5 + 6, "\x0a");
        cases.push_back({"null key", s, "the key is null"});
    }
    for (const Case& c : cases) {
        ProgressMaps maps;
        std::string error;
        EXPECT_FALSE(ProgressFile::Decode(c.bytes, maps, &error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.rfind("byte ", 0), 0u) << c.name << ": " << error;
    }
}

} // namespace
