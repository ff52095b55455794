/*
 * Decodes a binary object stream into an NrbfGraph in one forward pass, then links the references.
 * Parser::Run checks the header and loops over top-level records; ReadObjectRecord, ReadClass,
 * ReadArray and ReadSlots recurse into objects written inline. Objects live in one growing vector
 * and are known by index, with _ids mapping stream ids to indices. Classes and libraries must be
 * defined before use, while object references may point forward and wait in _pending. A Failure
 * thrown at any depth unwinds to Read, which empties the graph, so the caller gets a whole graph
 * or none.
 */
#include "platform/system/NrbfReader.h"
#include <cstring>
#include <unordered_map>
#include <utility>
#include <fmt/format.h>

namespace {

// The byte that opens a record. The enum is unscoped so that its values compare directly with the
// uint8_t read from the stream.
enum Record : uint8_t {
    SerializedStreamHeader = 0, ClassWithId = 1, SystemClassWithMembers = 2, ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4, ClassWithMembersAndTypes = 5, BinaryObjectString = 6, BinaryArray = 7,
    MemberPrimitiveTyped = 8, MemberReference = 9, ObjectNull = 10, MessageEnd = 11, BinaryLibrary = 12,
    ObjectNullMultiple256 = 13, ObjectNullMultiple = 14, ArraySinglePrimitive = 15, ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Thrown by Fail and caught in Read, so the parsing methods need no error returns; the offset
// becomes the "byte N:" prefix of the message.
struct Failure {
    size_t offset;
    std::string message;
};

bool IsValuePrimitive(uint8_t t) {
    return t >= 1 && t <= 16 && t != 4;  // 4 is unused; Null and String are never inline values
}

class Parser {
public:
    Parser(std::string_view bytes, NrbfGraph& graph) : _b(bytes), _g(graph) {}

    // Good for one call per Parser: the position, id maps and value count are not reset.
    void Run() {
        if (U8("the header record") != SerializedStreamHeader) Fail(0, "not a binary serialisation stream (no header record)");
        int32_t rootId = I32("the root id");
        I32("the header id");
        size_t versionAt = _pos;
        int32_t major = I32("the major version"), minor = I32("the minor version");
        if (major != 1 || minor != 0) Fail(versionAt, fmt::format("unsupported format version {}.{}", major, minor));
        // The records carry no total, so only the end record stops the loop; bytes after it are
        // not looked at.
        for (;;) {
            size_t at = _pos;
            if (_pos >= _b.size()) Fail(at, "the stream ends before its end record");
            uint8_t type = U8("a record type");
            if (type == MessageEnd) break;
            if (type == BinaryLibrary) { ReadLibrary(); continue; }
            // The returned index is not needed here, since NewObject has already entered the
            // object in the graph and in _ids.
            ReadObjectRecord(type, at, 0);
        }
        // Must wait for the end record: a reference may name an object defined later in the
        // stream, and so may the root id.
        ResolveReferences();
        auto root = _ids.find(rootId);
        if (root == _ids.end()) Fail(0, fmt::format("the root object id {} is never defined", rootId));
        _g.root = root->second;
    }

private:
    [[noreturn]] void Fail(size_t at, std::string message) { throw Failure{at, std::move(message)}; }

    // Relies on _pos never passing _b.size(), which keeps the subtraction from wrapping; reads
    // call this before they advance _pos.
    void Need(size_t n, const char* what) {
        if (n > _b.size() - _pos)
            Fail(_pos, fmt::format("truncated: {} needs {} bytes, {} left", what, n, _b.size() - _pos));
    }
    // Builds the number byte by byte, lowest first, so the result does not depend on the host's
    // byte order: the hex bytes 34 12 give 0x1234.
    uint64_t Little(size_t n, const char* what) {
        Need(n, what);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t((uint8_t)_b[_pos + i]) << (8 * i);
        _pos += n;
        return v;
    }
    uint8_t U8(const char* what) { return (uint8_t)Little(1, what); }
    int32_t I32(const char* what) { return (int32_t)(uint32_t)Little(4, what); }

    /// A count or length: never negative, never more than the bytes left when each item takes `minBytes`.
    int32_t Count(const char* what, size_t minBytes) {
        size_t at = _pos;
        int32_t n = I32(what);
        if (n < 0) Fail(at, fmt::format("{} is negative ({})", what, n));
        // Dividing the bytes left avoids an overflow in n * minBytes. A minBytes of 0 skips the
        // test, as array lengths need, because a short run of nulls can stand for many elements.
        if (minBytes > 0 && (size_t)n > (_b.size() - _pos) / minBytes)
            Fail(at, fmt::format("{} {} exceeds the {} bytes left", what, n, _b.size() - _pos));
        return n;
    }

    // Reads a length in groups of seven bits, lowest first, where a set high bit means another
    // byte follows, then that many bytes of text. The hex bytes AC 02 give 44 + 2 * 128 = 300.
    std::string Text(const char* what) {
        size_t at = _pos;
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = U8(what);
            // The fifth byte may add only three bits, which keeps the length below 2^31. The mask
            // also covers the continuation bit, so a sixth byte is never read.
            if (shift == 28 && (b & 0xF8)) Fail(at, fmt::format("the length of {} is out of range", what));
            length |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        Need(length, what);
        std::string s(_b.substr(_pos, length));
        _pos += length;
        return s;
    }

    void ReadLibrary() {
        // The type byte is already consumed, so the record began one byte back.
        size_t at = _pos - 1;
        int32_t id = I32("a library id");
        std::string name = Text("a library name");
        if (!_libraries.emplace(id, std::move(name)).second) Fail(at, fmt::format("library id {} defined twice", id));
    }

    NrbfValue ReadPrimitive(uint8_t type) {
        NrbfValue v;
        v.kind = NrbfValue::Kind::Primitive;
        v.offset = _pos;
        if (!IsValuePrimitive(type)) Fail(_pos, fmt::format("primitive type {} cannot hold a value", type));
        v.primitive = (NrbfPrimitive)type;
        switch (v.primitive) {
        case NrbfPrimitive::Boolean: v.integer = U8("a boolean") != 0; break;
        case NrbfPrimitive::Byte: v.integer = U8("a byte"); break;
        // The cast to the signed type of the same width extends the sign: hex FF becomes -1 here
        // and 255 as a Byte.
        case NrbfPrimitive::SByte: v.integer = (int8_t)U8("a signed byte"); break;
        case NrbfPrimitive::Int16: v.integer = (int16_t)Little(2, "a 16-bit integer"); break;
        case NrbfPrimitive::UInt16: v.integer = (uint16_t)Little(2, "a 16-bit integer"); break;
        case NrbfPrimitive::Int32: v.integer = (int32_t)Little(4, "a 32-bit integer"); break;
        case NrbfPrimitive::UInt32: v.integer = (uint32_t)Little(4, "a 32-bit integer"); break;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime: v.integer = (int64_t)Little(8, "a 64-bit value"); break;
        case NrbfPrimitive::Single: {
            uint32_t bits = (uint32_t)Little(4, "a float");
            float f;
            std::memcpy(&f, &bits, 4);
            v.real = f;
            // Keeps the exact bit pattern beside the converted number: 1.0 gives real 1 and
            // integer 1065353216.
            v.integer = bits;
            break;
        }
        case NrbfPrimitive::Double: {
            uint64_t bits = Little(8, "a double");
            std::memcpy(&v.real, &bits, 8);
            break;
        }
        case NrbfPrimitive::Char: {
            // The lead byte tells the UTF-8 length, such as 3 for hex E2. At the end of the input
            // the 0 gives a length of 1, so Need reports the truncation.
            uint8_t lead = (uint8_t)(_pos < _b.size() ? _b[_pos] : 0);
            size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            Need(n, "a character");
            v.text = std::string(_b.substr(_pos, n));
            _pos += n;
            break;
        }
        case NrbfPrimitive::Decimal: v.text = Text("a decimal"); break;
        default: break;  // excluded by IsValuePrimitive
        }
        return v;
    }

    // Counts over the whole stream and before the slots are read, because a null run of a few
    // bytes can claim a great many values. _valueCount never exceeds the limit, so the subtraction
    // cannot wrap.
    void AddValues(size_t n, size_t at) {
        if (n > NrbfReader::kMaxValues - _valueCount)
            Fail(at, fmt::format("more than {} members and elements in one stream", NrbfReader::kMaxValues));
        _valueCount += n;
    }

    // Appends an empty object and returns its index, which is the vector's size before the push.
    // Callers keep that index rather than a reference, because a later push_back may move the
    // objects.
    uint32_t NewObject(NrbfObject::Kind kind, int32_t id, size_t at) {
        if (_g.objects.size() >= NrbfReader::kMaxObjects)
            Fail(at, fmt::format("more than {} objects in one stream", NrbfReader::kMaxObjects));
        auto [it, fresh] = _ids.emplace(id, (uint32_t)_g.objects.size());
        if (!fresh) Fail(at, fmt::format("object id {} defined twice (first at byte {})", id, _g.objects[it->second].offset));
        NrbfObject o;
        o.kind = kind;
        o.id = id;
        o.offset = at;
        _g.objects.push_back(std::move(o));
        return it->second;
    }

    /// Reads `count` members or elements into the object at `owner`. Slots whose type is Primitive are raw
    /// values of `primitiveOf(i)`; every other slot is a record (null, reference, primitive, inline object).
    template <class TypeOf, class PrimitiveOf>
    void ReadSlots(uint32_t owner, size_t count, TypeOf typeOf, PrimitiveOf primitiveOf, int depth) {
        AddValues(count, _pos);
        // Collected locally because nested objects read below can reallocate _g.objects; the
        // finished list moves into the owner at the end.
        std::vector<NrbfValue> values;
        // The count may be far larger than the input can fill, so little is reserved up front and
        // the list grows with what is read.
        values.reserve(std::min<size_t>(count, 4096));
        for (size_t i = 0; i < count; ++i) {
            if (typeOf(i) == NrbfBinaryType::Primitive) {
                values.push_back(ReadPrimitive((uint8_t)primitiveOf(i)));
                continue;
            }
            size_t at = _pos;
            uint8_t type = U8("a member record");
            // A library may be declared just before the object that needs it. Such a record fills
            // no slot, so reading goes on to the one that does, and the offset moves with it.
            while (type == BinaryLibrary) {
                ReadLibrary();
                at = _pos;
                type = U8("a member record");
            }
            NrbfValue v;
            v.offset = at;
            switch (type) {
            case ObjectNull: values.push_back(v); break;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                int64_t n = type == ObjectNullMultiple256 ? U8("a null count") : I32("a null count");
                // With n at least 1 and no more than the slots left, i + k below stays under
                // count.
                if (n < 1 || (uint64_t)n > count - i) Fail(at, fmt::format("a run of {} nulls does not fit the {} slots left", n, count - i));
                for (int64_t k = 0; k < n; ++k) {
                    if (typeOf(i + k) == NrbfBinaryType::Primitive) Fail(at, "a run of nulls covers a primitive member");
                    values.push_back(v);
                }
                // The loop's own ++i adds the last step: a run of 3 at slot 2 fills 2, 3 and 4,
                // sets i to 4, and reading goes on at slot 5.
                i += n - 1;
                break;
            }
            case MemberReference:
                v.kind = NrbfValue::Kind::Object;
                v.referenceId = I32("a reference id");
                // values.size() is the slot about to be pushed. Indices are stored, not a pointer,
                // since the list has yet to move into its owner.
                _pending.emplace_back(owner, values.size());
                values.push_back(v);
                break;
            // ReadPrimitive notes where the value itself starts; the offset is set back to the
            // record's first byte, as for the other records.
            case MemberPrimitiveTyped: values.push_back(ReadPrimitive(U8("a primitive type"))); values.back().offset = at; break;
            case ClassWithId: case SystemClassWithMembers: case ClassWithMembers: case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: case BinaryObjectString: case BinaryArray: case ArraySinglePrimitive:
            case ArraySingleObject: case ArraySingleString:
                v.kind = NrbfValue::Kind::Object;
                v.object = ReadObjectRecord(type, at, depth + 1);
                values.push_back(v);
                break;
            default: Fail(at, fmt::format("record type {} cannot stand for a member or element", type));
            }
        }
        _g.objects[owner].values = std::move(values);
    }

    std::shared_ptr<NrbfClassInfo> ReadClassInfo() {
        auto info = std::make_shared<NrbfClassInfo>();
        info->name = Text("a class name");
        // Each name takes at least its one length byte, so a count beyond the bytes left is
        // refused before anything is reserved.
        int32_t n = Count("the member count", 1);
        info->memberNames.reserve(n);
        for (int32_t i = 0; i < n; ++i) info->memberNames.push_back(Text("a member name"));
        return info;
    }

    // The stream holds the type bytes of all members first and their extra details after, hence
    // two passes. An Int32 member followed by a String member reads as 0, 1, then 8 for the Int32.
    void ReadMemberTypes(NrbfClassInfo& info) {
        size_t n = info.memberNames.size();
        Need(n, "the member types");
        for (size_t i = 0; i < n; ++i) {
            size_t at = _pos;
            uint8_t t = U8("a member type");
            if (t > 7) Fail(at, fmt::format("member type {} is not a known kind", t));
            info.memberTypes.push_back((NrbfBinaryType)t);
        }
        info.memberPrimitives.assign(n, NrbfPrimitive::Null);
        for (size_t i = 0; i < n; ++i) ReadTypeInfo(info.memberTypes[i], info.memberPrimitives[i]);
    }

    // Consumes whatever follows a type byte, even where the result is dropped: a class name or
    // library id left unread would put later reads out of step. Types without a primitive code
    // leave `primitive` as the caller set it.
    void ReadTypeInfo(NrbfBinaryType type, NrbfPrimitive& primitive) {
        switch (type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            size_t at = _pos;
            uint8_t p = U8("a primitive type");
            if (!IsValuePrimitive(p)) Fail(at, fmt::format("primitive type {} is not a value type", p));
            primitive = (NrbfPrimitive)p;
            break;
        }
        case NrbfBinaryType::SystemClass: Text("a class name"); break;
        case NrbfBinaryType::Class: Text("a class name"); I32("a library id"); break;
        default: break;
        }
    }

    // `at` is the start of the class record, so the message points there and not at the id.
    std::string LibraryName(size_t at) {
        int32_t id = I32("a library id");
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail(at, fmt::format("class refers to library id {}, which is not defined before it", id));
        return it->second;
    }

    uint32_t ReadClass(uint8_t type, size_t at, int depth) {
        std::shared_ptr<const NrbfClassInfo> info;
        int32_t id;
        if (type == ClassWithId) {
            id = I32("an object id");
            size_t metaAt = _pos;
            int32_t metadataId = I32("a metadata id");
            auto it = _classes.find(metadataId);
            if (it == _classes.end()) Fail(metaAt, fmt::format("class-with-id reuses the class of object {}, which is not defined before it", metadataId));
            info = it->second;
        } else {
            id = I32("an object id");
            auto fresh = ReadClassInfo();
            // The order is that of the stream: names, then member types, then the library id, and
            // each part is present only for the record kinds tested here.
            if (type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes) ReadMemberTypes(*fresh);
            if (type == ClassWithMembers || type == ClassWithMembersAndTypes) fresh->library = LibraryName(at);
            info = fresh;
            // Registered before the members are read, so an object nested in this one can already
            // reuse the class by this id.
            _classes[id] = info;
        }
        uint32_t index = NewObject(NrbfObject::Kind::Class, id, at);
        _g.objects[index].info = info;
        const NrbfClassInfo& c = *info;
        // Without member types each slot counts as Object, which makes ReadSlots expect a full
        // record that states its own type.
        ReadSlots(index, c.memberNames.size(),
                  [&](size_t i) { return c.memberTypes.empty() ? NrbfBinaryType::Object : c.memberTypes[i]; },
                  [&](size_t i) { return c.memberPrimitives.empty() ? NrbfPrimitive::Null : c.memberPrimitives[i]; }, depth);
        return index;
    }

    uint32_t ReadArray(uint8_t type, size_t at, int depth) {
        int32_t id = I32("an array id");
        std::vector<int32_t> lengths;
        NrbfBinaryType elementType = NrbfBinaryType::Object;
        NrbfPrimitive primitive = NrbfPrimitive::Null;
        if (type == BinaryArray) {
            size_t kindAt = _pos;
            uint8_t kind = U8("the array kind");
            if (kind > 5) Fail(kindAt, fmt::format("array kind {} is not a known kind", kind));
            size_t rankAt = _pos;
            int32_t rank = I32("the array rank");
            if (rank < 1 || rank > 32) Fail(rankAt, fmt::format("array rank {} is out of range", rank));
            for (int32_t d = 0; d < rank; ++d) lengths.push_back(Count("an array length", 0));
            // These kinds carry one lower bound per dimension. The graph does not keep them, but
            // they must be read to reach the element type.
            if (kind >= 3)
                for (int32_t d = 0; d < rank; ++d) I32("an array lower bound");
            size_t typeAt = _pos;
            uint8_t t = U8("the element type");
            if (t > 7) Fail(typeAt, fmt::format("element type {} is not a known kind", t));
            elementType = (NrbfBinaryType)t;
            ReadTypeInfo(elementType, primitive);
        } else {
            // Arrays of objects and of strings keep the Object default, so their elements are read
            // as records; only the primitive kind states an element type.
            lengths.push_back(Count("an array length", 0));
            if (type == ArraySinglePrimitive) {
                size_t pAt = _pos;
                uint8_t p = U8("the element type");
                if (!IsValuePrimitive(p)) Fail(pAt, fmt::format("primitive type {} is not a value type", p));
                elementType = NrbfBinaryType::Primitive;
                primitive = (NrbfPrimitive)p;
            }
        }
        uint64_t total = 1;
        // Lengths 2, 3 and 4 give 24 elements, and a zero length makes the array empty. The limit
        // is tested after each factor, so an oversized product is refused at the dimension that
        // causes it.
        for (int32_t l : lengths) {
            total *= (uint64_t)l;
            if (total > NrbfReader::kMaxValues) Fail(at, fmt::format("array of more than {} elements", NrbfReader::kMaxValues));
        }
        // Every inline element takes at least one byte; only runs of nulls are shorter.
        if (elementType == NrbfBinaryType::Primitive && total > _b.size() - _pos)
            Fail(at, fmt::format("array of {} elements exceeds the {} bytes left", total, _b.size() - _pos));
        uint32_t index = NewObject(NrbfObject::Kind::Array, id, at);
        _g.objects[index].lengths = std::move(lengths);
        ReadSlots(index, (size_t)total, [&](size_t) { return elementType; }, [&](size_t) { return primitive; }, depth);
        return index;
    }

    // Inline objects at every level come through here, so this one depth test bounds the recursion
    // through ReadSlots and with it the use of the call stack. Top-level records start at depth 0.
    uint32_t ReadObjectRecord(uint8_t type, size_t at, int depth) {
        if (depth > NrbfReader::kMaxDepth) Fail(at, fmt::format("objects nested deeper than {}", NrbfReader::kMaxDepth));
        switch (type) {
        case ClassWithId: case SystemClassWithMembers: case ClassWithMembers: case SystemClassWithMembersAndTypes:
        case ClassWithMembersAndTypes: return ReadClass(type, at, depth);
        case BinaryObjectString: {
            int32_t id = I32("a string id");
            std::string text = Text("a string");
            uint32_t index = NewObject(NrbfObject::Kind::String, id, at);
            _g.objects[index].text = std::move(text);
            return index;
        }
        case BinaryArray: case ArraySinglePrimitive: case ArraySingleObject: case ArraySingleString:
            return ReadArray(type, at, depth);
        default: Fail(at, fmt::format("record type {} is not an object record", type));
        }
    }

    // Needs ReadSlots to have moved each list into its owner, which holds once Run has seen the
    // end record. Only here does `object` become a valid index for these slots.
    void ResolveReferences() {
        for (auto [owner, slot] : _pending) {
            NrbfValue& v = _g.objects[owner].values[slot];
            auto it = _ids.find(v.referenceId);
            if (it == _ids.end()) Fail(v.offset, fmt::format("reference to object id {}, which the stream never defines", v.referenceId));
            v.object = it->second;
        }
    }

    // A view, not a copy, so the bytes must outlive the Parser. Text kept in the graph is copied
    // out of it.
    std::string_view _b;
    size_t _pos = 0;
    NrbfGraph& _g;
    std::unordered_map<int32_t, uint32_t> _ids;  // object id -> index in the graph
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClassInfo>> _classes;  // by the id of the object that defined them
    std::unordered_map<int32_t, std::string> _libraries;
    std::vector<std::pair<uint32_t, size_t>> _pending;  // (object, slot) holding an unresolved reference
    size_t _valueCount = 0;
};

} // namespace

bool NrbfReader::Read(std::string_view bytes, NrbfGraph& graph, std::string* error) {
    // Drops whatever the caller's graph held, since the Parser appends to it and derives indices
    // from its size.
    graph = NrbfGraph{};
    try {
        Parser(bytes, graph).Run();
        return true;
    } catch (const Failure& f) {
        if (error) *error = fmt::format("byte {}: {}", f.offset, f.message);
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory while reading the stream";
    }
    // A failure can leave objects without values and references without targets, so none of it is
    // handed back.
    graph = NrbfGraph{};
    return false;
}
