/*
 * Converts ProgressMaps to and from a .NET binary object graph. Decode has NrbfReader build the
 * graph, checks the root object and copies its three dictionaries through ReadInto; Encode sends
 * the records straight to NrbfWriter in a fixed order. ValueTypeName links a C++ value type to its
 * .NET name, both for the type names that are written and for those checked on reading. Helpers
 * report trouble by throwing Fail, which the public functions turn into false and a "byte N:
 * reason" text.
 */
#include "progression/ProgressFile.h"
#include <bit>
#include <fmt/format.h>
#include "platform/system/NrbfReader.h"
#include "platform/system/NrbfWriter.h"

namespace {

// Only writing uses kLibrary and kPlatform. Reading cuts the library part off each type argument
// and never looks at the root's library, so files naming other versions still load.
constexpr std::string_view kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kPlatform = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kComparer = "System.Collections.Generic.InternalStringComparer";
constexpr std::string_view kDictionary = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kPair = "System.Collections.Generic.KeyValuePair`2";

// Thrown by the reading helpers and caught in ReadDictionary and Decode, so it never reaches their
// callers. The offset becomes the byte position in front of the message.
struct Fail {
    size_t offset;
    std::string message;
};

/// The plain type names of a generic type's arguments: "A`2[[X, lib],[Y, lib]]" gives {X, Y}. False when
/// `name` is not an instance of `generic`.
bool GenericArguments(std::string_view name, std::string_view generic, std::vector<std::string_view>& args) {
    args.clear();
    if (name.substr(0, generic.size()) != generic) return false;
    std::string_view rest = name.substr(generic.size());
    if (rest.size() < 2 || rest.front() != '[' || rest.back() != ']') return false;
    // Drops the brackets around the whole argument list. "[[System.String, lib],[System.Int32,
    // lib]]" becomes two bracketed groups, and each pass of the loop takes one of them.
    rest = rest.substr(1, rest.size() - 2);
    size_t i = 0;
    while (i < rest.size()) {
        // Also refuses an array of the generic type: its name ends in "[]", which leaves a stray
        // ']' here once the groups are used up.
        if (rest[i] != '[') return false;
        int depth = 0;
        size_t start = i + 1, end = i;
        // Depth counting lets an argument hold brackets of its own: only the ']' matching the
        // group's first '[' ends it. A group that is never closed runs to the end and is refused
        // below.
        for (; end < rest.size(); ++end) {
            if (rest[end] == '[') ++depth;
            else if (rest[end] == ']' && --depth == 0) break;
        }
        if (end >= rest.size()) return false;
        std::string_view arg = rest.substr(start, end - start);
        args.push_back(arg.substr(0, arg.find(',')));
        i = end + 1;
        if (i < rest.size() && rest[i] == ',') ++i;
    }
    return true;
}

// The general template has no definition, so only the three value types specialised below can be
// used.
template <class T> constexpr std::string_view ValueTypeName();
template <> constexpr std::string_view ValueTypeName<int32_t>() { return "System.Int32"; }
template <> constexpr std::string_view ValueTypeName<float>() { return "System.Single"; }
template <> constexpr std::string_view ValueTypeName<std::string>() { return "System.String"; }

template <class T>
T ValueOf(const NrbfGraph& graph, const NrbfValue& v, size_t pair);

// Takes an exact Int32 only; an integer of another width fails instead of being narrowed.
template <>
int32_t ValueOf<int32_t>(const NrbfGraph&, const NrbfValue& v, size_t pair) {
    if (v.kind != NrbfValue::Kind::Primitive || v.primitive != NrbfPrimitive::Int32)
        throw Fail{v.offset, fmt::format("pair {}: the value is not a 32-bit integer", pair)};
    return (int32_t)v.integer;
}

template <>
float ValueOf<float>(const NrbfGraph&, const NrbfValue& v, size_t pair) {
    if (v.kind != NrbfValue::Kind::Primitive || v.primitive != NrbfPrimitive::Single)
        throw Fail{v.offset, fmt::format("pair {}: the value is not a 32-bit float", pair)};
    // The float travels as its raw bits, so 0x3F800000 gives 1.0 and a NaN keeps its payload.
    return std::bit_cast<float>((uint32_t)v.integer);
}

template <>
std::string ValueOf<std::string>(const NrbfGraph& graph, const NrbfValue& v, size_t pair) {
    // Null and empty cannot be told apart after this: both are written back as an empty string.
    if (v.kind == NrbfValue::Kind::Null) return "";
    const NrbfObject* s = graph.ObjectOf(v);
    if (!s || s->kind != NrbfObject::Kind::String) throw Fail{v.offset, fmt::format("pair {}: the value is not a string", pair)};
    return s->text;
}

// For members that have to be there. KeyValuePairs may be absent, so ReadInto looks it up with
// Member instead.
const NrbfValue& Require(const NrbfObject& o, std::string_view member, std::string_view what) {
    const NrbfValue* v = o.Member(member);
    if (!v) throw Fail{o.offset, fmt::format("{} has no member \"{}\"", what, member)};
    return *v;
}

// Clears `out` once the type and HashSize have passed, then adds pairs as it goes. A failure part
// way therefore leaves the pairs read so far in `out`.
template <class Map>
void ReadInto(const NrbfGraph& graph, const NrbfObject& dict, Map& out) {
    using Value = typename Map::mapped_type;
    std::vector<std::string_view> args;
    // The kind is tested first, so `info` is only touched for class objects.
    if (dict.kind != NrbfObject::Kind::Class || !GenericArguments(dict.info->name, kDictionary, args) ||
        args.size() != 2 || args[0] != "System.String" || args[1] != ValueTypeName<Value>())
        throw Fail{dict.offset, fmt::format("expected a dictionary of System.String to {}", ValueTypeName<Value>())};
    const NrbfValue& hashSize = Require(dict, "HashSize", "the dictionary");
    if (hashSize.kind != NrbfValue::Kind::Primitive || hashSize.primitive != NrbfPrimitive::Int32)
        throw Fail{hashSize.offset, "the dictionary's HashSize is not a 32-bit integer"};
    out.clear();
    const NrbfValue* pairsValue = dict.Member("KeyValuePairs");
    const NrbfObject* pairs = pairsValue ? graph.ObjectOf(*pairsValue) : nullptr;
    // An empty dictionary has no pairs array, which is valid only together with HashSize 0;
    // WriteDictionary stores an empty map that way.
    if (!pairs) {
        if (hashSize.integer != 0) throw Fail{dict.offset, fmt::format("HashSize is {} but the dictionary has no KeyValuePairs", hashSize.integer)};
        return;
    }
    if (pairs->kind != NrbfObject::Kind::Array || pairs->lengths.size() != 1)
        throw Fail{pairs->offset, "KeyValuePairs is not a one-dimensional array"};
    // The number of entries comes from the array alone; HashSize is not compared with it.
    for (size_t i = 0; i < pairs->values.size(); ++i) {
        const NrbfValue& element = pairs->values[i];
        const NrbfObject* pair = graph.ObjectOf(element);
        if (!pair || pair->kind != NrbfObject::Kind::Class || !GenericArguments(pair->info->name, kPair, args) ||
            args.size() != 2 || args[0] != "System.String" || args[1] != ValueTypeName<Value>())
            throw Fail{element.offset, fmt::format("pair {} is not a KeyValuePair of System.String and {}", i, ValueTypeName<Value>())};
        const NrbfValue& keyValue = Require(*pair, "key", fmt::format("pair {}", i));
        const NrbfObject* key = graph.ObjectOf(keyValue);
        if (!key || key->kind != NrbfObject::Kind::String)
            throw Fail{keyValue.offset, fmt::format("pair {}: the key is {}", i, keyValue.kind == NrbfValue::Kind::Null ? "null" : "not a string")};
        Value value = ValueOf<Value>(graph, Require(*pair, "value", fmt::format("pair {}", i)), i);
        // emplace keeps the first value and reports the clash, so a repeated key fails the load
        // instead of one value quietly winning.
        if (!out.emplace(key->text, std::move(value)).second)
            throw Fail{keyValue.offset, fmt::format("pair {}: the key \"{}\" appears twice", i, key->text)};
    }
}

std::string Qualified(std::string_view type) { return fmt::format("[{}, {}]", type, kPlatform); }

// The outer brackets come from this format and the inner ones from Qualified, giving
// "...Dictionary`2[[System.String, ...],[System.Int32, ...]]", the shape GenericArguments takes
// apart.
template <class Value>
std::string DictionaryName() {
    return fmt::format("{}[{},{}]", kDictionary, Qualified("System.String"), Qualified(ValueTypeName<Value>()));
}
template <class Value>
std::string PairName() {
    return fmt::format("{}[{},{}]", kPair, Qualified("System.String"), Qualified(ValueTypeName<Value>()));
}

/// Bucket counts as the platform's dictionaries choose them: a prime no smaller than the entry count.
int32_t HashSizeFor(size_t count) {
    if (count == 0) return 0;
    // Tries each number from the count upwards, but at least 3: 1 entry gives 3, 4 give 5 and 8
    // give 11.
    for (int32_t n = std::max<int32_t>(3, (int32_t)count);; ++n) {
        bool prime = true;
        // The product is 64-bit because 46341 squared no longer fits 32 bits, and the loop can get
        // that far for large n.
        for (int32_t d = 2; (int64_t)d * d <= n; ++d)
            if (n % d == 0) { prime = false; break; }
        if (prime) return n;
    }
}

// Numbers are written in place and take no id, while a string is an object of its own and uses one
// up. The shared signature lets WriteDictionary call any of the three.
void WriteValue(NrbfWriter& w, int32_t& nextId, int32_t v) { (void)nextId; w.Int32(v); }
void WriteValue(NrbfWriter& w, int32_t& nextId, float v) { (void)nextId; w.Single(v); }
void WriteValue(NrbfWriter& w, int32_t& nextId, const std::string& v) { w.String(nextId++, v); }

// Has to agree with WriteValue: the type announced here tells a reader how to take the value that
// follows.
template <class Value> NrbfWriter::MemberType ValueMemberType() {
    if constexpr (std::is_same_v<Value, std::string>) return {NrbfBinaryType::String, NrbfPrimitive::Null, {}};
    else if constexpr (std::is_same_v<Value, float>) return {NrbfBinaryType::Primitive, NrbfPrimitive::Single, {}};
    else return {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}};
}

/// One dictionary record and, right after it, its pairs array. Pair objects take negative ids, as the
/// platform gives to values written inline; `comparerId` is written once, after the first dictionary.
template <class Map>
void WriteDictionary(NrbfWriter& w, int32_t id, int32_t comparerId, bool writeComparer, int32_t& nextId, int32_t& nextPairId, const Map& map) {
    using Value = typename Map::mapped_type;
    const std::string pairName = PairName<Value>();
    const std::string arrayName = pairName + "[]";
    const int32_t hashSize = HashSizeFor(map.size());
    std::vector<NrbfWriter::Member> members = {
        {"Version", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}},
        {"Comparer", {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, kComparer}},
        {"HashSize", {NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}},
    };
    // An empty map leaves this member out, so its reference below is skipped under the same
    // condition; values must follow in the order of the member list.
    if (hashSize != 0) members.push_back({"KeyValuePairs", {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, arrayName}});
    w.SystemClassWithMembersAndTypes(id, DictionaryName<Value>(), members);
    w.Int32((int32_t)map.size());  // the modification counter of a map filled by one insert per entry
    w.Reference(comparerId);
    w.Int32(hashSize);
    // The id is taken before the array exists, because the dictionary refers forward to it.
    const int32_t arrayId = hashSize != 0 ? nextId++ : 0;
    if (hashSize != 0) w.Reference(arrayId);
    // Comes after the dictionary's last value, so it does not split the member values, and before
    // the early return, so an empty first map still writes the comparer the other two refer to.
    if (writeComparer) w.SystemClassWithMembersAndTypes(comparerId, kComparer, {});
    if (hashSize == 0) return;
    w.SystemClassArray(arrayId, (int32_t)map.size(), pairName);
    int32_t metadataId = 0;
    for (const auto& [key, value] : map) {
        int32_t pairId = nextPairId--;
        // The first pair carries the class name and member types, and later pairs only point to it
        // by id. Pair ids are negative, so 0 can mean "none yet". Each dictionary starts afresh,
        // since its pair type differs.
        if (metadataId == 0) {
            metadataId = pairId;
            w.SystemClassWithMembersAndTypes(pairId, pairName, {{"key", {NrbfBinaryType::String, NrbfPrimitive::Null, {}}}, {"value", ValueMemberType<Value>()}});
        } else {
            w.ClassWithId(pairId, metadataId);
        }
        w.String(nextId++, key);
        WriteValue(w, nextId, value);
    }
}

} // namespace

// Fills the caller's map directly, so after false it may hold part of the pairs.
template <class Map>
bool ProgressFile::ReadDictionary(const NrbfGraph& graph, const NrbfObject& dict, Map& out, std::string* error) {
    try {
        ReadInto(graph, dict, out);
        return true;
    } catch (const Fail& f) {
        if (error) *error = fmt::format("byte {}: {}", f.offset, f.message);
        return false;
    }
}
// The template's body is in this source file, so other sources can link only against these three
// instantiations.
template bool ProgressFile::ReadDictionary(const NrbfGraph&, const NrbfObject&, std::map<std::string, int32_t>&, std::string*);
template bool ProgressFile::ReadDictionary(const NrbfGraph&, const NrbfObject&, std::map<std::string, float>&, std::string*);
template bool ProgressFile::ReadDictionary(const NrbfGraph&, const NrbfObject&, std::map<std::string, std::string>&, std::string*);

bool ProgressFile::Decode(std::string_view bytes, ProgressMaps& out, std::string* error) {
    NrbfGraph graph;
    // The reader's own message is passed on as it is; the checks below concern only what the graph
    // contains.
    if (!NrbfReader::Read(bytes, graph, error)) return false;
    try {
        const NrbfObject& root = graph.Root();
        if (root.kind != NrbfObject::Kind::Class || root.info->name != "UserProgress")
            throw Fail{root.offset, root.kind == NrbfObject::Kind::Class
                                        ? fmt::format("the root object is a \"{}\", not a \"UserProgress\"", root.info->name)
                                        : std::string("the root object is not a \"UserProgress\"")};
        // Filled locally and moved to `out` only when all three dictionaries are read, so a
        // failure leaves `out` as it was.
        ProgressMaps maps;
        auto read = [&](std::string_view member, auto& map) {
            const NrbfValue& v = Require(root, member, "the UserProgress");
            const NrbfObject* dict = graph.ObjectOf(v);
            if (!dict) {
                // A field that was never assigned: as good as an empty map.
                if (v.kind == NrbfValue::Kind::Null) return;
                throw Fail{v.offset, fmt::format("{} is not a dictionary", member)};
            }
            ReadInto(graph, *dict, map);
        };
        read("IntValues", maps.IntValues);
        read("FloatValues", maps.FloatValues);
        read("StringValues", maps.StringValues);
        out = std::move(maps);
        return true;
    } catch (const Fail& f) {
        if (error) *error = fmt::format("byte {}: {}", f.offset, f.message);
        return false;
    }
}

// Ids 1 to 6 are fixed and the rest are handed out in writing order, so the order of calls here
// decides the bytes of the file.
std::string ProgressFile::Encode(const ProgressMaps& maps) {
    const std::string intName = DictionaryName<int32_t>(), floatName = DictionaryName<float>(), stringName = DictionaryName<std::string>();
    constexpr int32_t kRoot = 1, kLibraryId = 2, kInts = 3, kFloats = 4, kStrings = 5, kComparerId = 6;
    NrbfWriter w;
    w.Header(kRoot);
    w.Library(kLibraryId, kLibrary);
    w.ClassWithMembersAndTypes(kRoot, "UserProgress",
                               {{"IntValues", {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, intName}},
                                {"FloatValues", {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, floatName}},
                                {"StringValues", {NrbfBinaryType::SystemClass, NrbfPrimitive::Null, stringName}}},
                               kLibraryId);
    // One reference per member, in the order declared above; the dictionaries themselves follow.
    w.Reference(kInts);
    w.Reference(kFloats);
    w.Reference(kStrings);
    // Both counters run on through all three dictionaries to keep ids unique. With two ints, no
    // floats and one string, the int array is 7, its keys 8 and 9 and its pairs -1 and -2; the
    // string array is 10, its key 11, its value 12 and its pair -3.
    int32_t nextId = kComparerId + 1, nextPairId = -1;
    WriteDictionary(w, kInts, kComparerId, true, nextId, nextPairId, maps.IntValues);
    WriteDictionary(w, kFloats, kComparerId, false, nextId, nextPairId, maps.FloatValues);
    WriteDictionary(w, kStrings, kComparerId, false, nextId, nextPairId, maps.StringValues);
    w.MessageEnd();
    return w.Bytes();
}
