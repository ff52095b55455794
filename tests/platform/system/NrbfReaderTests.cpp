/*
 * Tests the binary-format reader from two sides: fixture files must parse into the expected object
 * graph, and damaged streams must fail with an error that says what is wrong. Fixtures are read
 * whole into a string and also cut at each length to check truncation. Encodings and faults that
 * need exact bytes are assembled with NrbfBytes, one field per call. Values in the graph refer to
 * objects by id, and the tests follow them with ObjectOf.
 */
#include <gtest/gtest.h>
#include <string>
#include "NrbfBytes.h"
#include "platform/system/Files.h"
#include "platform/system/NrbfReader.h"

namespace {

// Uses EXPECT because ASSERT needs a function returning void. If a file cannot be read, the
// failure is recorded and the caller goes on with whatever bytes came back.
std::string Fixture(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(Files::ReadAll(std::string(POURLINE_FIXTURES_DIR) + "/nrbf/" + name, bytes, &error)) << error;
    return bytes;
}

const char* kFixtures[] = {
    "sharplearning_netfx_dict_string_int.bin", "viewstate_netfx_dict_string_string.bin",
    "viewstate_netfx_empty_dict_string_int.bin", "viewstate_netfx20_empty_dict_string_string.bin",
    "tvarney_string_array.bin", "tvarney_game_data.bin",
};

TEST(NrbfReader, ParsesEveryRealStreamAndEveryPrefixFailsCleanly) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        std::string bytes = Fixture(name);
        NrbfGraph graph;
        std::string error;
        ASSERT_TRUE(NrbfReader::Read(bytes, graph, &error)) << error;
        EXPECT_FALSE(graph.objects.empty());
        // Trailing bytes after the end record are not part of the stream.
        ASSERT_TRUE(NrbfReader::Read(bytes + "junk", graph, &error)) << error;
        // Every cut before the end record fails with a located error; once the end record is in, every
        // longer cut parses (what follows it is ignored).
        bool parsed = false;
        // Starts with the empty prefix and stops one byte short of the full stream, which was
        // parsed above. The view avoids copying the data for each cut.
        for (size_t n = 0; n < bytes.size(); ++n) {
            error.clear();
            bool ok = NrbfReader::Read(std::string_view(bytes).substr(0, n), graph, &error);
            // Once one prefix has parsed, the flag makes any later failure an error. It allows
            // success before the last byte because a fixture may carry bytes after its end record.
            if (parsed) {
                ASSERT_TRUE(ok) << "prefix " << n << ": " << error;
            } else if (!ok) {
                ASSERT_EQ(error.rfind("byte ", 0), 0u) << error;
            }
            parsed = ok;
        }
    }
}

TEST(NrbfReader, StringArrayWithNullRunsAndBackReferences) {
    NrbfGraph graph;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(Fixture("tvarney_string_array.bin"), graph, &error)) << error;
    const NrbfObject& root = graph.Root();
    ASSERT_EQ(root.kind, NrbfObject::Kind::Array);
    ASSERT_EQ(root.values.size(), 9u);
    // Maps a null to "<null>", so a null element and an empty string stay distinguishable: index 2
    // is null, index 3 is "".
    auto text = [&](size_t i) -> std::string {
        const NrbfObject* o = graph.ObjectOf(root.values[i]);
        return o && o->kind == NrbfObject::Kind::String ? o->text : "<null>";
    };
    EXPECT_EQ(text(0), "Hello World");
    EXPECT_EQ(text(1), "This is a test string");
    EXPECT_EQ(text(2), "<null>");
    EXPECT_EQ(text(3), "");
    for (size_t i = 4; i < 7; ++i) EXPECT_EQ(text(i), "<null>") << i;
    EXPECT_EQ(text(7), "Hello World");
    EXPECT_EQ(text(8), "");
}

TEST(NrbfReader, UserStructsReuseMetadataThroughClassWithId) {
    NrbfGraph graph;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(Fixture("tvarney_game_data.bin"), graph, &error)) << error;
    // Arrays with two lengths count as rectangular, and class objects with a negative id count as
    // reused metadata. The checks below are lower bounds, so extra ones do no harm.
    size_t reused = 0, rectangular = 0;
    for (const NrbfObject& o : graph.objects) {
        if (o.kind == NrbfObject::Kind::Array && o.lengths.size() == 2) ++rectangular;
        if (o.kind == NrbfObject::Kind::Class && o.id < 0) ++reused;
    }
    EXPECT_GE(rectangular, 1u);
    EXPECT_GE(reused, 2u);
}

/// Untyped class records, typed primitives, strings by reference and a member that points forward.
TEST(NrbfReader, AcceptsTheOtherLegalEncodings) {
    NrbfBytes b;
    b.Header(1).U8(12).I32(2).Str("Lib");
    b.U8(3).I32(1).Str("Thing").I32(4).Str("a").Str("b").Str("c").Str("d").I32(2);  // ClassWithMembers
    b.U8(8).U8(8).I32(-7);       // a: MemberPrimitiveTyped Int32
    b.U8(6).I32(3).Str("hi");    // b: string
    b.U8(9).I32(3);              // c: the same string again
    // Object 4 does not exist yet at this point, so a reader that resolved references on sight
    // would fail here.
    b.U8(9).I32(4);              // d: forward to the array below
    // The array declares 5 elements and the records fill them exactly: 3 nulls, one reference, 1
    // null. Record 14 has a four-byte count, record 13 a single byte.
    b.U8(17).I32(4).I32(5).U8(14).I32(3).U8(9).I32(3).U8(13).U8(1);  // string array: 3 nulls, "hi", null
    b.U8(11);
    NrbfGraph graph;
    std::string error;
    ASSERT_TRUE(NrbfReader::Read(b.out, graph, &error)) << error;
    const NrbfObject& root = graph.Root();
    ASSERT_EQ(root.info->library, "Lib");
    EXPECT_EQ(root.Member("a")->integer, -7);
    EXPECT_EQ(graph.ObjectOf(*root.Member("b"))->text, "hi");
    // Compares pointers, not text: both members must lead to the same object.
    EXPECT_EQ(graph.ObjectOf(*root.Member("c")), graph.ObjectOf(*root.Member("b")));
    const NrbfObject* array = graph.ObjectOf(*root.Member("d"));
    ASSERT_TRUE(array && array->kind == NrbfObject::Kind::Array);
    ASSERT_EQ(array->values.size(), 5u);
    EXPECT_EQ(array->values[2].kind, NrbfValue::Kind::Null);
    EXPECT_EQ(graph.ObjectOf(array->values[3])->text, "hi");
    EXPECT_EQ(array->values[4].kind, NrbfValue::Kind::Null);
}

TEST(NrbfReader, RefusesMalformedStreamsNamingTheByte) {
    // Leaves the stream at the value of member "m". The header takes 17 bytes, then come 1 + 4 + 2
    // + 4 + 2 + 1 = 14 more, so the next record starts at byte 31, the offset the first case
    // expects.
    auto classHead = [](NrbfBytes& b) { b.Header(1).U8(4).I32(1).Str("C").I32(1).Str("m").U8(2); };
    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;
    };
    // Sizes are checked before they are believed: the length bytes FF FF FF FF 07 decode to 2^31 -
    // 1, and the array case declares 2^30 elements with a null run to match, all in a few bytes.
    // The nesting case opens 100 arrays inside one another and never closes them, so the depth
    // limit has to trigger before the data runs out.
    std::vector<Case> cases;
    { NrbfBytes b; classHead(b); b.U8(9).I32(42).U8(11); cases.push_back({"missing id", b.out, "byte 31: reference to object id 42"}); }
    { NrbfBytes b; b.Header(1).U8(6).I32(1).Str("x").U8(6).I32(1).Str("y").U8(11); cases.push_back({"duplicate id", b.out, "object id 1 defined twice"}); }
    { NrbfBytes b; b.Header(1).U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07); cases.push_back({"string longer than the file", b.out, "truncated"}); }
    { NrbfBytes b; b.Header(1).U8(16).I32(1).I32(1 << 30).U8(14).I32(1 << 30).U8(11); cases.push_back({"array bound", b.out, "array of more than"}); }
    { NrbfBytes b; b.Header(1).U8(15).I32(1).I32(1000).U8(8); cases.push_back({"primitive array past the end", b.out, "exceeds the"}); }
    { NrbfBytes b; b.Header(1).U8(1).I32(1).I32(9).U8(11); cases.push_back({"metadata of nothing", b.out, "reuses the class of object 9"}); }
    { NrbfBytes b; b.Header(1).U8(5).I32(1).Str("C").I32(0).I32(3).U8(11); cases.push_back({"unknown library", b.out, "library id 3"}); }
    { NrbfBytes b; b.Header(1).U8(21).U8(11); cases.push_back({"method call", b.out, "record type 21 is not an object record"}); }
    { NrbfBytes b; b.Header(1).U8(16).I32(1).I32(2).U8(13).U8(3).U8(11); cases.push_back({"null run too long", b.out, "does not fit"}); }
    { NrbfBytes b; b.Header(5).U8(6).I32(1).Str("x").U8(11); cases.push_back({"no root", b.out, "root object id 5"}); }
    { NrbfBytes b; b.Header(1); for (int i = 0; i < 100; ++i) b.U8(16).I32(i + 1).I32(1); cases.push_back({"deep nesting", b.out, "nested deeper than"}); }
    { NrbfBytes b; b.Header(1).U8(6).I32(1).Str("x"); cases.push_back({"no end record", b.out, "ends before its end record"}); }
    for (const Case& c : cases) {
        NrbfGraph graph;
        std::string error;
        EXPECT_FALSE(NrbfReader::Read(c.bytes, graph, &error)) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // Objects read before the fault must not remain; the case without an end record had
        // already read a complete string.
        EXPECT_TRUE(graph.objects.empty()) << c.name;
    }
}

} // namespace
