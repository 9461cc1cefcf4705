/*
 * Maps C++ record types to MS-NRBF graphs and back, with the field type choosing the handling at
 * compile time. For writing, a visitor passed to Reflect puts simple values inline and hands
 * nested records and vectors to NrbfWriter as jobs, which hold pointers into the caller's data, so
 * that data must stay unchanged until encoding ends. For reading, another visitor looks up each
 * declared member in a parsed NrbfGraph and copies its value out, following references as it goes.
 * One DecodeContext travels through the whole read with the graph and the remaining byte budget.
 */
#pragma once

// Reflected records <-> record files (MS-NRBF).
//
// A record type declares its fields with Reflect (engine/core/Reflect.h) and the type and library
// names that files carry for it:
//
//   struct Score {
//       static constexpr std::string_view kRecordType = "Demo.Score";
//       static constexpr std::string_view kRecordLibrary = "Game, Version=1.0.0.0, Culture=neutral, ...";
//       int level = 7;
//       std::optional<std::string> name;
//       template <class V> void Reflect(V& v) { v("level", level); v("name", name); }
//   };
//
// Field types and how files hold them:
//   bool, 8/16/32/64-bit integers, float, double, enums (as their underlying integer): primitives;
//   std::string: a string, written never null, read null as "";
//   std::optional<std::string>: a string that may be null (files tell null from "");
//   a nested record: a class member (null reads as the record's defaults);
//   std::vector of strings, optional strings, numbers or records: an array (T[]);
//   std::optional of such a vector: an array that may be null (files tell null from empty).
// A whole file may hold one record (EncodeRecord) or a generic list of records (EncodeRecordList).
//
// Reading matches by member names and types, never by type names: files of earlier installations
// may name the same records differently. Every member the C++ record declares must be present with
// a matching type; members the file has beyond those are ignored. A list may also be read from a
// plain array. Mapping counts the bytes it produces against a budget (NrbfLimits::BudgetFor).

#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/records/NrbfReader.h"
#include "engine/records/NrbfWriter.h"
#include "engine/records/RecordError.h"

namespace engine {

// Default construction is needed on both sides: LayoutOf visits a probe object to collect the
// members, and reading resets a nested record to its defaults before filling it.
template <class T>
concept NrbfRecord = Reflected<T> && std::default_initializable<T> && requires {
    { T::kRecordType } -> std::convertible_to<std::string_view>;
    { T::kRecordLibrary } -> std::convertible_to<std::string_view>;
};

namespace nrbf_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// The character types count as integers in C++ but are shut out by name, so a char field fails to
// compile instead of being stored as a number. signed char and unsigned char are separate types
// and do pass, as SByte and Byte.
template <class F>
concept PrimitiveField = std::is_same_v<F, bool> || std::is_floating_point_v<F> || std::is_enum_v<F> ||
    (std::is_integral_v<F> && !std::is_same_v<F, char> && !std::is_same_v<F, wchar_t> &&
     !std::is_same_v<F, char8_t> && !std::is_same_v<F, char16_t> && !std::is_same_v<F, char32_t>);

template <class F>
concept StringField = std::is_same_v<F, std::string> || std::is_same_v<F, std::optional<std::string>>;

// std::vector<bool> is left out because it packs its bits and hands out proxies, while the item
// loop in ReadSequence binds a real `E&` to each new element.
template <class F>
concept VectorField =
    IsVector<F>::value && !std::is_same_v<F, std::vector<bool>> &&
    (PrimitiveField<typename IsVector<F>::Element> || StringField<typename IsVector<F>::Element> ||
     NrbfRecord<typename IsVector<F>::Element>);

template <class F>
struct IsOptionalVector : std::false_type {};
template <class V>
requires VectorField<V>
struct IsOptionalVector<std::optional<V>> : std::true_type {
    using Vector = V;
};

// The integer tag follows from width and signedness, not from the type's name, so long becomes
// Int32 or Int64 as the platform sizes it. Enums recurse into their underlying type: an enum over
// std::uint8_t gives Byte.
template <PrimitiveField F>
constexpr NrbfPrimitive PrimitiveOf() {
    if constexpr (std::is_enum_v<F>) {
        return PrimitiveOf<std::underlying_type_t<F>>();
    } else if constexpr (std::is_same_v<F, bool>) {
        return NrbfPrimitive::Boolean;
    } else if constexpr (std::is_same_v<F, float>) {
        return NrbfPrimitive::Single;
    } else if constexpr (std::is_floating_point_v<F>) {
        static_assert(sizeof(F) == 8, "only float and double are record fields");
        return NrbfPrimitive::Double;
    } else if constexpr (std::is_signed_v<F>) {
        if constexpr (sizeof(F) == 1)
            return NrbfPrimitive::SByte;
        else if constexpr (sizeof(F) == 2)
            return NrbfPrimitive::Int16;
        else if constexpr (sizeof(F) == 4)
            return NrbfPrimitive::Int32;
        else
            return NrbfPrimitive::Int64;
    } else {
        if constexpr (sizeof(F) == 1)
            return NrbfPrimitive::Byte;
        else if constexpr (sizeof(F) == 2)
            return NrbfPrimitive::UInt16;
        else if constexpr (sizeof(F) == 4)
            return NrbfPrimitive::UInt32;
        else
            return NrbfPrimitive::UInt64;
    }
}

// Gives the value's bit pattern in the low bytes, which NrbfWriter::Primitive and WriteVectorJob
// then cut to the type's width. An int16_t of -2 gives FFFE, a float of 1.0 gives 3F800000.
template <PrimitiveField F>
std::uint64_t BitsOf(F value) {
    if constexpr (std::is_enum_v<F>) {
        return BitsOf(static_cast<std::underlying_type_t<F>>(value));
    } else if constexpr (std::is_same_v<F, bool>) {
        return value ? 1 : 0;
    } else if constexpr (std::is_same_v<F, float>) {
        std::uint32_t u;
        std::memcpy(&u, &value, 4);
        return u;
    } else if constexpr (std::is_floating_point_v<F>) {
        std::uint64_t u;
        std::memcpy(&u, &value, 8);
        return u;
    } else {
        // Zero-extended raw bytes of the value's own width.
        using U = std::make_unsigned_t<F>;
        return static_cast<std::uint64_t>(static_cast<U>(value));
    }
}

// Callers must have matched the stored type with PrimitiveOf<F> beforehand, as ReadField and
// ReadSequence do; the casts back to narrow types check no range.
template <PrimitiveField F>
F FromValue(const NrbfValue& v) {
    if constexpr (std::is_enum_v<F>) {
        return static_cast<F>(FromValue<std::underlying_type_t<F>>(v));
    } else if constexpr (std::is_same_v<F, bool>) {
        return v.AsBool();
    } else if constexpr (std::is_same_v<F, float>) {
        return v.AsFloat();
    } else if constexpr (std::is_floating_point_v<F>) {
        return v.AsDouble();
    } else if constexpr (std::is_signed_v<F>) {
        return static_cast<F>(v.AsInt64());
    } else {
        return static_cast<F>(v.AsUInt64());
    }
}

template <class F>
NrbfMemberType MemberTypeOf() {
    NrbfMemberType t;
    if constexpr (PrimitiveField<F>) {
        t.type = NrbfBinaryType::Primitive;
        t.primitive = PrimitiveOf<F>();
    } else if constexpr (StringField<F>) {
        t.type = NrbfBinaryType::String;
    } else if constexpr (NrbfRecord<F>) {
        t.type = NrbfBinaryType::Class;
        t.className = std::string(F::kRecordType);
        t.library = std::string(F::kRecordLibrary);
    } else if constexpr (IsOptionalVector<F>::value) {
        // The declared type is the same as for the plain vector; null shows up only in the value
        // that WriteField emits.
        return MemberTypeOf<typename IsOptionalVector<F>::Vector>();
    } else if constexpr (VectorField<F>) {
        using E = typename IsVector<F>::Element;
        if constexpr (StringField<E>) {
            t.type = NrbfBinaryType::StringArray;
        } else if constexpr (PrimitiveField<E>) {
            t.type = NrbfBinaryType::PrimitiveArray;
            t.primitive = PrimitiveOf<E>();
        } else {
            t.type = NrbfBinaryType::Class;
            t.className = std::string(E::kRecordType) + "[]";
            t.library = std::string(E::kRecordLibrary);
        }
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be stored in a record file");
    }
    return t;
}

struct LayoutVisitor {
    NrbfClassLayout& layout;
    template <class F>
    void operator()(const char* name, F&) {
        layout.memberNames.emplace_back(name);
        layout.memberTypes.push_back(MemberTypeOf<F>());
    }
};

// Built on first use from a default-constructed probe, then shared for the life of the program.
// This holds only if T::Reflect visits the same fields in the same order whatever their values
// are: WriteRecordJob visits the real record, and a skipped or extra field there would shift the
// values behind it against this table.
template <NrbfRecord T>
const NrbfClassLayout& LayoutOf() {
    static const NrbfClassLayout layout = [] {
        NrbfClassLayout l;
        l.name = std::string(T::kRecordType);
        l.library = std::string(T::kRecordLibrary);
        T probe{};
        LayoutVisitor v{l};
        probe.Reflect(v);
        return l;
    }();
    return layout;
}

// The generic list as the reference runtime lays it out: `_items` (capacity-sized array), `_size`,
// `_version`.
template <NrbfRecord T>
const NrbfClassLayout& ListLayoutOf() {
    // No library is set, so BeginClass takes the system form. The items type names T's library,
    // which BeginClass therefore writes ahead of the list record: a root list has id 1, the
    // library 2 and the items array 3.
    static const NrbfClassLayout layout = [] {
        NrbfClassLayout l;
        l.name = "System.Collections.Generic.List`1[[" + std::string(T::kRecordType) + ", " +
                 std::string(T::kRecordLibrary) + "]]";
        l.memberNames = {"_items", "_size", "_version"};
        NrbfMemberType items;
        items.type = NrbfBinaryType::Class;
        items.className = std::string(T::kRecordType) + "[]";
        items.library = std::string(T::kRecordLibrary);
        NrbfMemberType count;
        count.type = NrbfBinaryType::Primitive;
        count.primitive = NrbfPrimitive::Int32;
        l.memberTypes = {items, count, count};
        return l;
    }();
    return layout;
}

// ---- writing -------------------------------------------------------------------------------------

template <NrbfRecord T>
void WriteRecordJob(NrbfWriter& w, std::int32_t id, const void* source);
template <class V>
void WriteVectorJob(NrbfWriter& w, std::int32_t id, const void* source);

// Simple values go straight into the current record, while nested records and vectors leave only a
// reference behind and are written when the queue reaches them. Schedule has to run as each field
// is visited, because it draws the id.
template <class F>
void WriteField(NrbfWriter& w, const F& f) {
    if constexpr (PrimitiveField<F>) {
        w.Primitive(PrimitiveOf<F>(), BitsOf(f));
    } else if constexpr (std::is_same_v<F, std::string>) {
        w.String(f);
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        if (f)
            w.String(*f);
        else
            w.Null();
    } else if constexpr (NrbfRecord<F>) {
        w.Reference(w.Schedule(&WriteRecordJob<F>, &f));
    } else if constexpr (IsOptionalVector<F>::value) {
        if (f)
            WriteField(w, *f);
        else
            w.Null();
    } else {
        static_assert(VectorField<F>, "this field type cannot be stored in a record file");
        w.Reference(w.Schedule(&WriteVectorJob<F>, &f));
    }
}

struct WriteVisitor {
    NrbfWriter& w;
    template <class F>
    void operator()(const char*, F& f) {
        WriteField(w, f);
    }
};

template <NrbfRecord T>
void WriteRecordJob(NrbfWriter& w, std::int32_t id, const void* source) {
    // Reflect is declared non-const; the write visitor only reads.
    T& record = *const_cast<T*>(static_cast<const T*>(source));
    w.BeginClass(id, LayoutOf<T>());
    WriteVisitor v{w};
    record.Reflect(v);
}

// Lengths go out as Int32, so 0x7FFFFFFF is the largest that stays positive; a longer vector
// throws instead of being cut by the cast.
inline std::uint32_t CheckedLength(std::size_t n) {
    if (n > 0x7FFFFFFFu) throw RecordError("record file: list too long to write");
    return static_cast<std::uint32_t>(n);
}

// Consecutive nulls are counted and written as one run when the next string or the end arrives.
// For a, null, null, b, null the output is String(a), Nulls(2), String(b), Nulls(1). Without the
// last flush the array would hold fewer items than its head declares.
template <class E>
void WriteItems(NrbfWriter& w, const std::vector<E>& items) {
    std::uint32_t nulls = 0;
    for (const E& item : items) {
        if constexpr (std::is_same_v<E, std::optional<std::string>>) {
            if (!item) {
                ++nulls;
                continue;
            }
            w.Nulls(nulls);
            nulls = 0;
            w.String(*item);
        } else if constexpr (std::is_same_v<E, std::string>) {
            w.String(item);
        } else {
            w.Reference(w.Schedule(&WriteRecordJob<E>, &item));
        }
    }
    w.Nulls(nulls);
}

template <class V>
void WriteVectorJob(NrbfWriter& w, std::int32_t id, const void* source) {
    using E = typename IsVector<V>::Element;
    const V& v = *static_cast<const V*>(source);
    const std::uint32_t n = CheckedLength(v.size());
    if constexpr (StringField<E>) {
        w.BeginStringArray(id, n);
        WriteItems(w, v);
    } else if constexpr (PrimitiveField<E>) {
        constexpr NrbfPrimitive p = PrimitiveOf<E>();
        const std::size_t width = NrbfPrimitiveSize(p);
        // The elements are spread out low byte first, so the result does not depend on the host's
        // byte order or on how it stores a bool: the int32_t 258 becomes 02 01 00 00.
        std::vector<std::uint8_t> bytes;
        bytes.reserve(v.size() * width);
        for (const E& e : v) {
            const std::uint64_t bits = BitsOf(e);
            for (std::size_t i = 0; i < width; ++i)
                bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
        w.PrimitiveArray(id, p, bytes.data(), n);
    } else {
        w.BeginClassArray(id, E::kRecordType, E::kRecordLibrary, n);
        WriteItems(w, v);
    }
}

template <NrbfRecord T>
void WriteListItemsJob(NrbfWriter& w, std::int32_t id, const void* source) {
    const auto& v = *static_cast<const std::vector<T>*>(source);
    const std::uint32_t n = CheckedLength(v.size());
    // The array is declared with the capacity, not the count, and nulls fill the rest: 5 records
    // give a capacity of 8, 5 references and a run of 3 nulls. With no records both are 0 and an
    // empty array is written.
    const std::uint32_t capacity = NrbfWriter::ListCapacity(n);
    w.BeginClassArray(id, T::kRecordType, T::kRecordLibrary, capacity);
    for (const T& item : v)
        w.Reference(w.Schedule(&WriteRecordJob<T>, &item));
    w.Nulls(capacity - n);
}

template <NrbfRecord T>
void WriteListJob(NrbfWriter& w, std::int32_t id, const void* source) {
    const auto& v = *static_cast<const std::vector<T>*>(source);
    const std::uint32_t n = CheckedLength(v.size());
    // The three values written below must follow the member order of ListLayoutOf.
    w.BeginClass(id, ListLayoutOf<T>());
    w.Reference(w.Schedule(&WriteListItemsJob<T>, source));
    w.Primitive(NrbfPrimitive::Int32, n);  // _size
    // _version: a list built by n Adds has seen n changes.
    w.Primitive(NrbfPrimitive::Int32, n);
}

// ---- reading -------------------------------------------------------------------------------------

// Where a value sits, for messages; built into text only when something fails.
struct Where {
    std::string_view owner;
    std::string_view member;
};

// State shared by one decode. It keeps only a reference to the graph, so the graph must outlive
// it; the budget shrinks and is never given back.
class DecodeContext {
  public:
    DecodeContext(const NrbfGraph& graph, std::size_t budget) : graph_(graph), budget_(budget) {}

    const NrbfGraph& Graph() const { return graph_; }
    void Spend(std::size_t bytes) {
        // Comparing first keeps the unsigned subtraction from wrapping round to a huge budget. A
        // request equal to the remainder still passes and leaves 0.
        if (bytes > budget_) throw RecordError("record file: the records expand beyond the size limit");
        budget_ -= bytes;
    }
    [[noreturn]] static void Fail(const Where& where, std::string_view what);

  private:
    const NrbfGraph& graph_;
    std::size_t budget_;
};

// Joins the parts as owner.member, for example `record file: Demo.Score.level: no such member`;
// the dot is dropped when no member is given, as for a root.
inline void DecodeContext::Fail(const Where& where, std::string_view what) {
    std::string text = "record file: " + std::string(where.owner);
    if (!where.member.empty()) text += "." + std::string(where.member);
    throw RecordError(text + ": " + std::string(what));
}

template <NrbfRecord T>
void ReadRecord(DecodeContext& ctx, const NrbfObject& object, T& out);
template <class E>
void ReadSequence(DecodeContext& ctx, const NrbfValue& value, std::vector<E>& out, const Where& where);

inline std::string ReadText(DecodeContext& ctx, const NrbfValue& value, const Where& where) {
    if (!value.IsReference()) DecodeContext::Fail(where, "expected a string");
    const NrbfObject& o = ctx.Graph().Get(value.ref);
    if (o.kind != NrbfObject::Kind::String) DecodeContext::Fail(where, "expected a string");
    // The charge is made before the copy and for every use: a string that the graph holds once but
    // refers to a thousand times is copied, and paid for, a thousand times.
    ctx.Spend(o.text.size() + sizeof(std::string));
    return o.text;
}

// Overwrites f by the rule for its type, or throws. The stored primitive type must match exactly:
// an Int16 in the file is not widened for an int32_t field.
template <class F>
void ReadField(DecodeContext& ctx, const NrbfValue& value, F& f, const Where& where) {
    if constexpr (PrimitiveField<F>) {
        if (!value.IsPrimitive() || value.type != PrimitiveOf<F>()) {
            DecodeContext::Fail(where, std::string("expected ") + NrbfPrimitiveName(PrimitiveOf<F>()));
        }
        f = FromValue<F>(value);
    } else if constexpr (std::is_same_v<F, std::string>) {
        f = value.IsNull() ? std::string() : ReadText(ctx, value, where);
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        if (value.IsNull())
            f.reset();
        else
            f = ReadText(ctx, value, where);
    } else if constexpr (NrbfRecord<F>) {
        ctx.Spend(sizeof(F));
        f = F{};
        if (value.IsNull()) return;
        if (!value.IsReference()) DecodeContext::Fail(where, "expected a record");
        ReadRecord(ctx, ctx.Graph().Get(value.ref), f);
    } else if constexpr (IsOptionalVector<F>::value) {
        if (value.IsNull()) {
            f.reset();
            return;
        }
        // emplace engages the optional before anything is read, so an empty array ends as an empty
        // vector and not as nullopt.
        ReadSequence(ctx, value, f.emplace(), where);
    } else {
        static_assert(VectorField<F>, "this field type cannot be read from a record file");
        ReadSequence(ctx, value, f, where);
    }
}

struct ReadVisitor {
    DecodeContext& ctx;
    const NrbfObject& object;
    template <class F>
    void operator()(const char* name, F& f) {
        // Lookup goes by name, so the member order in the file does not matter. The owner shown in
        // messages is the class name from the file, which can differ from kRecordType.
        const int index = object.classInfo->Find(name);
        const Where where{object.classInfo->name, name};
        if (index < 0) DecodeContext::Fail(where, "no such member");
        ReadField(ctx, object.members[static_cast<std::size_t>(index)], f, where);
    }
};

template <NrbfRecord T>
void ReadRecord(DecodeContext& ctx, const NrbfObject& object, T& out) {
    if (object.kind != NrbfObject::Kind::Class)
        DecodeContext::Fail({T::kRecordType, {}}, "expected a class record");
    ReadVisitor v{ctx, object};
    out.Reflect(v);
}

// The elements of a one-dimensional array, or of a generic list (`_items` + `_size`).
struct Sequence {
    const NrbfObject* array = nullptr;  // null for an empty list without items
    std::uint32_t size = 0;
};

// Reduces three forms to one: null gives an empty sequence, an array gives itself with its full
// length, and a class with `_items` and `_size` gives its items array with the stored size. The
// class name is not looked at.
inline Sequence FindSequence(DecodeContext& ctx, const NrbfValue& value, const Where& where) {
    if (value.IsNull()) return {};
    if (!value.IsReference()) DecodeContext::Fail(where, "expected an array or a list");
    const NrbfObject& o = ctx.Graph().Get(value.ref);
    if (o.kind == NrbfObject::Kind::Array) {
        if (o.lengths.size() != 1) DecodeContext::Fail(where, "expected a one-dimensional array");
        return {&o, o.length};
    }
    if (o.kind != NrbfObject::Kind::Class) DecodeContext::Fail(where, "expected an array or a list");
    const int items = o.classInfo->Find("_items");
    const int size = o.classInfo->Find("_size");
    if (items < 0 || size < 0) DecodeContext::Fail(where, "expected an array or a list");
    const NrbfValue& sizeValue = o.members[static_cast<std::size_t>(size)];
    if (!sizeValue.IsPrimitive() || sizeValue.type != NrbfPrimitive::Int32) {
        DecodeContext::Fail(where, "list size is not an Int32");
    }
    // Held in 64 bits so that a negative size and one above the array length can both be caught by
    // plain comparison before the cast to unsigned.
    const std::int64_t n = sizeValue.AsInt64();
    const NrbfValue& itemsValue = o.members[static_cast<std::size_t>(items)];
    if (itemsValue.IsNull()) {
        if (n != 0) DecodeContext::Fail(where, "list size is larger than its capacity");
        return {};
    }
    if (!itemsValue.IsReference()) DecodeContext::Fail(where, "list items are not an array");
    const NrbfObject& a = ctx.Graph().Get(itemsValue.ref);
    if (a.kind != NrbfObject::Kind::Array || a.lengths.size() != 1) {
        DecodeContext::Fail(where, "list items are not an array");
    }
    // Entries past the size are spare capacity and are not read: a list of 5 in an array of 8
    // gives 5.
    if (n < 0 || n > a.length) DecodeContext::Fail(where, "list size is outside its capacity");
    return {&a, static_cast<std::uint32_t>(n)};
}

template <class E>
void ReadSequence(DecodeContext& ctx, const NrbfValue& value, std::vector<E>& out, const Where& where) {
    out.clear();
    const Sequence seq = FindSequence(ctx, value, where);
    // Leaves before seq.array is used, which is null for a null value or a list without items.
    if (seq.size == 0) return;
    // Paid before the reserve, so a size beyond the budget throws without allocating. Text and
    // nested contents are charged separately as ReadField reaches them.
    ctx.Spend(static_cast<std::size_t>(seq.size) * sizeof(E));
    out.reserve(seq.size);
    const NrbfObject& a = *seq.array;
    if constexpr (PrimitiveField<E>) {
        // Arrays of primitives keep their elements as packed little-endian bytes in `raw`. Other
        // arrays, even for a numeric E, fall through to the item walk, where ReadField checks each
        // value.
        if (a.elementType.type == NrbfBinaryType::Primitive) {
            if (a.elementType.primitive != PrimitiveOf<E>()) {
                DecodeContext::Fail(
                    where, std::string("expected elements of ") + NrbfPrimitiveName(PrimitiveOf<E>()));
            }
            const std::size_t width = NrbfPrimitiveSize(PrimitiveOf<E>());
            for (std::uint32_t i = 0; i < seq.size; ++i) {
                std::uint64_t bits = 0;
                for (std::size_t k = 0; k < width; ++k) {
                    bits |= static_cast<std::uint64_t>(a.raw[i * width + k]) << (8 * k);
                }
                out.push_back(FromValue<E>(NrbfValue::Primitive(PrimitiveOf<E>(), bits)));
            }
            return;
        }
    }
    // Items are sparse (nulls are not stored): walk them alongside the indices.
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < seq.size; ++i) {
        NrbfValue item;
        // Relies on the items being in rising index order. With "a", null, "c" stored at indices 0
        // and 2, index 1 matches nothing, `next` stays at 1 and the item keeps its default, which
        // is read as null.
        if (next < a.items.size() && a.items[next].index == i) item = a.items[next++].value;
        if constexpr (NrbfRecord<E>) {
            // A null record member falls back to defaults, but a null list entry is an error. The
            // free slots of a generic list do not get here, since the walk stops at its size.
            if (item.IsNull()) DecodeContext::Fail(where, "null entry in a list of records");
        }
        E& e = out.emplace_back();
        ReadField(ctx, item, e, where);
    }
}

}  // namespace nrbf_detail

// ---- public API ----------------------------------------------------------------------------------

template <NrbfRecord T>
std::vector<std::uint8_t> EncodeRecord(const T& record) {
    NrbfWriter w;
    return w.Write(&nrbf_detail::WriteRecordJob<T>, &record);
}

// A generic list of records, as a list built by Add calls: capacity 0, 4, 8, 16, ...
template <NrbfRecord T>
std::vector<std::uint8_t> EncodeRecordList(const std::vector<T>& records) {
    NrbfWriter w;
    return w.Write(&nrbf_detail::WriteListJob<T>, &records);
}

template <NrbfRecord T>
T DecodeRecord(const NrbfGraph& graph, const NrbfLimits& limits = {}) {
    nrbf_detail::DecodeContext ctx(graph, limits.BudgetFor(graph.EndOffset()));
    T out{};
    nrbf_detail::ReadRecord(ctx, graph.Root(), out);
    return out;
}

template <NrbfRecord T>
T DecodeRecord(std::span<const std::uint8_t> bytes, const NrbfLimits& limits = {}) {
    // The temporary graph lives until the end of this statement, long enough for the decode; the
    // result holds copies and no pointers into it.
    return DecodeRecord<T>(NrbfReader(limits).Read(bytes), limits);
}

template <NrbfRecord T>
std::vector<T> DecodeRecordList(const NrbfGraph& graph, const NrbfLimits& limits = {}) {
    nrbf_detail::DecodeContext ctx(graph, limits.BudgetFor(graph.EndOffset()));
    std::vector<T> out;
    // The root is wrapped as a reference value so that it takes the same path as a vector field
    // and needs no checks of its own. The label has no member, so messages about the list itself
    // name just the record type.
    nrbf_detail::ReadSequence(ctx, NrbfValue::Reference(graph.RootId()), out, {T::kRecordType, {}});
    return out;
}

template <NrbfRecord T>
std::vector<T> DecodeRecordList(std::span<const std::uint8_t> bytes, const NrbfLimits& limits = {}) {
    return DecodeRecordList<T>(NrbfReader(limits).Read(bytes), limits);
}

}  // namespace engine
