#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The object tree an MS-NRBF stream describes, as plain data. Nothing in it is ever turned into a live
// object by its class name: callers look members up by the names they expect and reject anything else.

/// Primitive type codes of the binary format.
enum class NrbfPrimitive : uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9, SByte = 10,
    Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16, Null = 17, String = 18,
};

/// How a member's type is described in a class record.
enum class NrbfBinaryType : uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
    PrimitiveArray = 7,
};

/// One member or array element: null, an inline primitive, or an object of the graph.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::Null;  ///< for Primitive
    int64_t integer = 0;   ///< every integral type, Boolean, TimeSpan and DateTime ticks (UInt64 as its bits);
                           ///< for Single its 32 bits, which a NaN does not keep through a double
    double real = 0;       ///< Single and Double
    std::string text;      ///< Char (UTF-8) and Decimal (its decimal text)
    uint32_t object = 0;   ///< for Object: index into NrbfGraph::objects
    int32_t referenceId = 0;  ///< while reading: the id a member reference names (object resolved later)
    size_t offset = 0;     ///< byte where the value was read, for error messages
};

/// Class metadata, shared by every object that reuses it through a class-with-id record.
struct NrbfClassInfo {
    std::string name;
    std::string library;   ///< "" for system classes (the platform library)
    std::vector<std::string> memberNames;
    std::vector<NrbfBinaryType> memberTypes;  ///< empty when the record carried no member types
    std::vector<NrbfPrimitive> memberPrimitives;  ///< per member; meaningful for Primitive members
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    size_t offset = 0;                          ///< byte where the object's record starts
    std::shared_ptr<const NrbfClassInfo> info;  ///< Class
    std::string text;                           ///< String
    std::vector<int32_t> lengths;               ///< Array: one length per dimension
    std::vector<NrbfValue> values;              ///< Class: members in record order; Array: elements in row-major order

    /// The member called `name`, or nullptr (also for strings and arrays).
    const NrbfValue* Member(std::string_view name) const;
};

struct NrbfGraph {
    std::vector<NrbfObject> objects;
    uint32_t root = 0;  ///< index of the root object

    /// The object a value refers to, or nullptr when the value is null or a primitive.
    const NrbfObject* ObjectOf(const NrbfValue& value) const {
        return value.kind == NrbfValue::Kind::Object ? &objects[value.object] : nullptr;
    }
    const NrbfObject& Root() const { return objects[root]; }
};
