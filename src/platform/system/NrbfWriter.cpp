/*
 * Encodes object-graph records by appending bytes to one string. Record methods write a tag byte
 * and then their fields, while Int32 and Single write bare member values with no tag, so a reader
 * can place those only by the class record before them. All of it goes through U8, I32 and Text.
 * Nothing is checked or patched afterwards: counts, ids and call order must be right as each call
 * is made.
 */
#include "platform/system/NrbfWriter.h"
#include <cstring>

namespace {
enum Record : uint8_t {
    SerializedStreamHeader = 0, ClassWithIdRecord = 1, SystemClassWithMembersAndTypesRecord = 4,
    ClassWithMembersAndTypesRecord = 5, BinaryObjectString = 6, BinaryArray = 7, MemberReference = 9,
    MessageEndRecord = 11, BinaryLibrary = 12,
};
}

void NrbfWriter::I32(int32_t v) {
    uint32_t u = (uint32_t)v;
    // Shifting fixes little-endian order on any host: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) U8((uint8_t)(u >> (8 * i)));
}

void NrbfWriter::Text(std::string_view s) {
    uint32_t n = (uint32_t)s.size();
    // The byte length goes out in groups of seven bits, lowest first, with the high bit set while
    // more follow: 300 becomes AC 02. Testing at the end of the loop lets an empty text still
    // write its single 0 byte.
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        U8(n ? (b | 0x80) : b);
    } while (n);
    _out.append(s);
}

void NrbfWriter::Header(int32_t rootId) {
    U8(SerializedStreamHeader);
    I32(rootId);
    I32(-1);  // header id: no headers
    I32(1);
    I32(0);
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
    U8(BinaryLibrary);
    I32(id);
    Text(name);
}

void NrbfWriter::ClassInfo(int32_t id, std::string_view name, const std::vector<Member>& members) {
    I32(id);
    Text(name);
    I32((int32_t)members.size());
    // Three passes, because the format groups all names, then all type bytes, then the extra type
    // details; one merged loop would interleave them.
    for (const Member& m : members) Text(m.name);
    for (const Member& m : members) U8((uint8_t)m.type.type);
    for (const Member& m : members) TypeInfo(m.type);
}

void NrbfWriter::TypeInfo(const MemberType& t) {
    switch (t.type) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: U8((uint8_t)t.primitive); break;
    case NrbfBinaryType::SystemClass: Text(t.className); break;
    default: break;  // the progress graph declares no user-class members
    }
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members, int32_t libraryId) {
    U8(ClassWithMembersAndTypesRecord);
    ClassInfo(id, name, members);
    I32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(int32_t id, std::string_view name, const std::vector<Member>& members) {
    U8(SystemClassWithMembersAndTypesRecord);
    ClassInfo(id, name, members);
}

// Repeats no names or types, so the object metadataId must already have been written with them.
void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
    U8(ClassWithIdRecord);
    I32(id);
    I32(metadataId);
}

void NrbfWriter::SystemClassArray(int32_t id, int32_t length, std::string_view elementClass) {
    U8(BinaryArray);
    I32(id);
    U8(0);  // single dimension, no lower bound
    // The number of dimensions, followed by the length of that one dimension.
    I32(1);
    I32(length);
    U8((uint8_t)NrbfBinaryType::SystemClass);
    Text(elementClass);
}

void NrbfWriter::String(int32_t id, std::string_view text) {
    U8(BinaryObjectString);
    I32(id);
    Text(text);
}

void NrbfWriter::Reference(int32_t id) {
    U8(MemberReference);
    I32(id);
}

void NrbfWriter::Int32(int32_t value) { I32(value); }

void NrbfWriter::Single(float value) {
    uint32_t bits;
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000, written as 00
    // 00 80 3F.
    std::memcpy(&bits, &value, 4);
    I32((int32_t)bits);
}

void NrbfWriter::MessageEnd() { U8(MessageEndRecord); }
