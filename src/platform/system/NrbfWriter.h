#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "platform/system/NrbfGraph.h"

/// Writes MS-NRBF records one after another. The caller decides the graph, the ids and the order; the
/// writer only encodes. Member values follow their class record in member order.
class NrbfWriter {
public:
    /// A member's declared type: primitives name their primitive, classes their type name.
    struct MemberType {
        NrbfBinaryType type = NrbfBinaryType::Object;
        NrbfPrimitive primitive = NrbfPrimitive::Null;
        std::string_view className;
    };
    struct Member {
        std::string_view name;
        MemberType type;
    };

    void Header(int32_t rootId);
    void Library(int32_t id, std::string_view name);
    /// A class of a library written earlier by Library().
    void ClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members, int32_t libraryId);
    /// A class of the platform library.
    void SystemClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members);
    /// Another object of the class defined by the object `metadataId`.
    void ClassWithId(int32_t id, int32_t metadataId);
    /// A one-dimensional array whose elements are records of the system class `elementClass`.
    void SystemClassArray(int32_t id, int32_t length, std::string_view elementClass);
    void String(int32_t id, std::string_view text);
    void Reference(int32_t id);
    /// Raw values of members declared as primitives.
    void Int32(int32_t value);
    void Single(float value);
    void MessageEnd();

    const std::string& Bytes() const { return _out; }

private:
    void U8(uint8_t v) { _out.push_back((char)v); }
    void I32(int32_t v);
    void Text(std::string_view s);
    void ClassInfo(int32_t id, std::string_view name, const std::vector<Member>& members);
    void TypeInfo(const MemberType& t);

    std::string _out;
};
