/*
 * Gives meaning to the stored form of a decoded graph: sizes and names of primitives, typed views
 * of raw bits, and lookups of members, array items and objects. The parser uses the sizes to
 * decide how many bytes to read, while the other functions work on a graph without changing it.
 */
#include "engine/records/NrbfTypes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/records/RecordError.h"

namespace engine {

std::size_t NrbfPrimitiveSize(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        // Zero also covers None and undefined values, so callers treat it as "cannot be read as
        // fixed-size bytes".
        default:
            return 0;
    }
}

const char* NrbfPrimitiveName(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::Boolean:
            return "Boolean";
        case NrbfPrimitive::Byte:
            return "Byte";
        case NrbfPrimitive::Char:
            return "Char";
        case NrbfPrimitive::Decimal:
            return "Decimal";
        case NrbfPrimitive::Double:
            return "Double";
        case NrbfPrimitive::Int16:
            return "Int16";
        case NrbfPrimitive::Int32:
            return "Int32";
        case NrbfPrimitive::Int64:
            return "Int64";
        case NrbfPrimitive::SByte:
            return "SByte";
        case NrbfPrimitive::Single:
            return "Single";
        case NrbfPrimitive::TimeSpan:
            return "TimeSpan";
        case NrbfPrimitive::DateTime:
            return "DateTime";
        case NrbfPrimitive::UInt16:
            return "UInt16";
        case NrbfPrimitive::UInt32:
            return "UInt32";
        case NrbfPrimitive::UInt64:
            return "UInt64";
        case NrbfPrimitive::Null:
            return "Null";
        case NrbfPrimitive::String:
            return "String";
        default:
            return "none";
    }
}

// Searches in declaration order, so the first of several equal names wins. The index also applies
// to memberTypes and to an object's members.
int NrbfClassInfo::Find(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

// The bits are stored zero-extended, so narrow signed types must be cut to their width first: an
// Int16 of 0xFFFE is held as 65534 and comes back as -2. A UInt64 of 2^63 or more turns negative
// here; AsUInt64 keeps it.
std::int64_t NrbfValue::AsInt64() const {
    switch (type) {
        case NrbfPrimitive::SByte:
            return static_cast<std::int8_t>(bits);
        case NrbfPrimitive::Int16:
            return static_cast<std::int16_t>(bits);
        case NrbfPrimitive::Int32:
            return static_cast<std::int32_t>(bits);
        default:
            return static_cast<std::int64_t>(bits);
    }
}

// Converts between the two floating types only; the bits of an integer value are reinterpreted,
// not converted. AsFloat and AsDouble call each other, but only for the other's type, so they
// cannot loop.
float NrbfValue::AsFloat() const {
    if (type == NrbfPrimitive::Double) return static_cast<float>(AsDouble());
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

double NrbfValue::AsDouble() const {
    if (type == NrbfPrimitive::Single) return AsFloat();
    return std::bit_cast<double>(bits);
}

// Needs items sorted by index. With items at 2 and 7, At(5) lands on 7, sees a different index and
// returns null. Primitive arrays have no items, so the result is null for them.
NrbfValue NrbfObject::At(std::uint32_t index) const {
    auto it = std::lower_bound(items.begin(), items.end(), index,
                               [](const NrbfArrayItem& item, std::uint32_t i) { return item.index < i; });
    if (it != items.end() && it->index == index) return it->value;
    return NrbfValue::Null();
}

std::size_t NrbfLimits::BudgetFor(std::size_t graphBytes) const {
    // Dividing first avoids overflow in the product. With the default limits, 1 KiB scales to 64
    // KiB and is raised to 1 MiB, while 2 MiB scales to 128 MiB and is cut to 64 MiB. The cap is
    // applied last, so it wins even when set below the minimum.
    const std::size_t scaled = graphBytes > SIZE_MAX / kExpansion ? SIZE_MAX : graphBytes * kExpansion;
    return std::min(maxMaterialized, std::max(kMinimumBudget, scaled));
}

// The pointer refers into objects_ and is valid only as long as that vector lives.
const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &objects_[it->second];
}

const NrbfObject& NrbfGraph::Get(std::int32_t id) const {
    const NrbfObject* object = Find(id);
    if (!object) throw RecordError("record file: no object with id " + std::to_string(id));
    return *object;
}

}  // namespace engine
