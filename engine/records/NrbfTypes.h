#pragma once

// The decoded form of an MS-NRBF object graph: plain values only. Nothing here names or creates a
// type from the file; record types are matched later by member names (RecordCodec.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// Size in bytes of a fixed-size primitive; 0 for Char and Decimal (variable) and for the two
// pseudo-types Null and String, which never appear as raw values.
std::size_t NrbfPrimitiveSize(NrbfPrimitive type);
const char* NrbfPrimitiveName(NrbfPrimitive type);

// How a member is declared: its binary type plus the extra information that goes with it.
struct NrbfMemberType {
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class: the library's name ("" for system classes)
};

struct NrbfClassInfo {
    std::string name;
    std::string library;  // "" for system classes
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;

    // Index of the member called name, or -1.
    int Find(std::string_view member) const;
};

// One member or array value. Strings, classes and arrays are objects of the graph and appear here
// as references by id; primitives are stored inline.
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    NrbfPrimitive type = NrbfPrimitive::None;
    std::int32_t ref = 0;    // Reference: object id; Decimal: index into NrbfGraph::Texts()
    std::uint64_t bits = 0;  // Primitive: the raw little-endian value, zero-extended

    bool IsNull() const { return kind == Kind::Null; }
    bool IsReference() const { return kind == Kind::Reference; }
    bool IsPrimitive() const { return kind == Kind::Primitive; }

    bool AsBool() const { return bits != 0; }
    std::int64_t AsInt64() const;  // signed types sign-extended
    std::uint64_t AsUInt64() const { return bits; }
    float AsFloat() const;
    double AsDouble() const;

    static NrbfValue Null() { return {}; }
    static NrbfValue Reference(std::int32_t id) { return {Kind::Reference, NrbfPrimitive::None, id, 0}; }
    static NrbfValue Primitive(NrbfPrimitive type, std::uint64_t bits) {
        return {Kind::Primitive, type, 0, bits};
    }
};

struct NrbfArrayItem {
    std::uint32_t index;
    NrbfValue value;
};

struct NrbfObject {
    enum class Kind : std::uint8_t { Class, Array, String };

    Kind kind = Kind::String;
    std::int32_t id = 0;

    // Class: the shared metadata (instances written as ClassWithId share their first instance's).
    std::shared_ptr<const NrbfClassInfo> classInfo;
    std::vector<NrbfValue> members;

    // String.
    std::string text;

    // Array. `length` is the element count (product of the lengths of every rank). Non-primitive
    // arrays keep only their non-null items, sorted by index, so that a run of nulls claimed by five
    // bytes never turns into an allocation. Primitive arrays keep their raw element bytes.
    NrbfRecordType arrayRecord = NrbfRecordType::BinaryArray;
    NrbfArrayType arrayType = NrbfArrayType::Single;
    std::vector<std::int32_t> lengths;
    NrbfMemberType elementType;
    std::uint32_t length = 0;
    std::vector<NrbfArrayItem> items;
    std::vector<std::uint8_t> raw;

    // Element i of a one-dimensional array (a null value past the stored items).
    NrbfValue At(std::uint32_t index) const;
};

struct NrbfLimits {
    std::size_t maxFileSize = 16u << 20;     // refused outright above this
    std::size_t maxStringLength = 4u << 20;  // bytes of one length-prefixed string
    int maxDepth = 64;                       // inline record nesting and reference-path length
    // Bytes that mapping a graph onto records may produce (strings copied per reference, records per
    // list entry, entries of null runs): at most this, and at most kExpansion times the graph's size
    // (but never less than kMinimumBudget), so that shared strings, shared objects and null runs
    // cannot inflate a small file into a large allocation.
    std::size_t maxMaterialized = 64u << 20;
    static constexpr std::size_t kExpansion = 64;
    static constexpr std::size_t kMinimumBudget = 1u << 20;

    std::size_t BudgetFor(std::size_t graphBytes) const;
};

class NrbfParser;

class NrbfGraph {
  public:
    std::int32_t RootId() const { return rootId_; }
    const NrbfObject& Root() const { return Get(rootId_); }
    // The object with that id; throws RecordError when there is none.
    const NrbfObject& Get(std::int32_t id) const;
    const NrbfObject* Find(std::int32_t id) const;
    const std::vector<NrbfObject>& Objects() const { return objects_; }
    const std::vector<std::string>& Texts() const { return texts_; }
    // Offset just past the MessageEnd record; later bytes (the tail of an older, longer file) are
    // not part of the graph.
    std::size_t EndOffset() const { return endOffset_; }

  private:
    friend class NrbfParser;
    std::int32_t rootId_ = 0;
    std::vector<NrbfObject> objects_;
    std::unordered_map<std::int32_t, std::uint32_t> byId_;
    std::vector<std::string> texts_;
    std::size_t endOffset_ = 0;
};

}  // namespace engine
