/*
 * Builds an MS-NRBF byte stream in memory by running a queue of jobs that grows while it runs.
 * Write emits the header and queues the root; a job then appends its object's record and values,
 * and the objects it refers to are queued behind it through Schedule. Objects, strings and
 * libraries draw ids from one counter, so the order of calls decides the numbers in the output.
 * Tables of libraries, classes and strings already written turn later uses into short references.
 */
#include "engine/records/NrbfWriter.h"

#include <algorithm>
#include <bit>

#include "engine/records/RecordError.h"

namespace engine {

// Rounds up to a power of two, with 4 as the smallest non-zero capacity: 3 gives 4, 5 gives 8 and
// 8 stays 8.
std::uint32_t NrbfWriter::ListCapacity(std::uint32_t size) {
    if (size == 0) return 0;
    return std::max<std::uint32_t>(4, std::bit_ceil(size));
}

void NrbfWriter::I32(std::int32_t v) {
    // Shifting an unsigned copy keeps the byte order independent of the host; -1 comes out as four
    // FF bytes.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void NrbfWriter::LengthPrefixed(std::string_view text) {
    if (text.size() > 0x7FFFFFFFu) throw RecordError("record file: string too long to write");
    auto n = static_cast<std::uint32_t>(text.size());
    // Seven bits per byte, low group first, with the top bit set while more follow: 300 becomes AC
    // 02. The body runs before the test, so an empty string still gets its single zero length
    // byte.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), text.begin(), text.end());
}

std::int32_t NrbfWriter::Library(std::string_view name) {
    auto it = libraries_.find(std::string(name));
    if (it != libraries_.end()) return it->second;
    const std::int32_t id = nextId_++;
    // A new library id ends the one-entry string cache, so the next String call draws an id even
    // for the same text. A known library has returned above and leaves the cache alone.
    lastWasString_ = false;
    libraries_.emplace(std::string(name), id);
    U8(static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary));
    I32(id);
    LengthPrefixed(name);
    return id;
}

std::int32_t NrbfWriter::Schedule(Job job, const void* source) {
    // The id is fixed here, at the time of the reference, though the record is written later. Only
    // the pointer is queued, so `source` must stay valid until its job has run.
    const std::int32_t id = nextId_++;
    lastWasString_ = false;
    queue_.push_back({job, source, id});
    return id;
}

std::vector<std::uint8_t> NrbfWriter::Write(Job root, const void* source) {
    out_.clear();
    queue_.clear();
    libraries_.clear();
    classes_.clear();
    strings_.clear();
    nextId_ = 1;
    lastWasString_ = false;
    U8(static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader));
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);   // major version
    I32(0);   // minor version
    // nextId_ was reset to 1 above, so the root gets the id the header has already announced.
    Schedule(root, source);
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        const Pending p = queue_[i];  // the job may grow the queue
        p.job(*this, p.id, p.source);
    }
    U8(static_cast<std::uint8_t>(NrbfRecordType::MessageEnd));
    return std::move(out_);
}

void NrbfWriter::MemberTypeExtra(const NrbfMemberType& type) {
    switch (type.type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case NrbfBinaryType::SystemClass:
            LengthPrefixed(type.className);
            break;
        case NrbfBinaryType::Class:
            LengthPrefixed(type.className);
            I32(libraries_.at(type.library));
            break;
        default:
            break;
    }
}

void NrbfWriter::BeginClass(std::int32_t id, const NrbfClassLayout& layout) {
    // The newline keeps the two parts apart, so "A" with "BC" and "AB" with "C" remain different
    // classes.
    std::string key = layout.name + '\n' + layout.library;
    auto it = classes_.find(key);
    if (it != classes_.end()) {
        U8(static_cast<std::uint8_t>(NrbfRecordType::ClassWithId));
        // The new object's own id comes first, then the id of the instance that carries the
        // description. The layout is not compared again, so one name and library must always stand
        // for the same members.
        I32(id);
        I32(it->second);
        return;
    }
    classes_.emplace(std::move(key), id);
    // Libraries come before the first record that names them.
    if (!layout.library.empty()) Library(layout.library);
    for (const auto& t : layout.memberTypes) {
        if (t.type == NrbfBinaryType::Class) Library(t.library);
    }
    const bool system = layout.library.empty();
    U8(static_cast<std::uint8_t>(system ? NrbfRecordType::SystemClassWithMembersAndTypes
                                        : NrbfRecordType::ClassWithMembersAndTypes));
    I32(id);
    LengthPrefixed(layout.name);
    I32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const auto& n : layout.memberNames)
        LengthPrefixed(n);
    for (const auto& t : layout.memberTypes)
        U8(static_cast<std::uint8_t>(t.type));
    for (const auto& t : layout.memberTypes)
        MemberTypeExtra(t);
    if (!system) I32(libraries_.at(layout.library));
}

void NrbfWriter::BeginClassArray(std::int32_t id, std::string_view elementClass, std::string_view library,
                                 std::uint32_t length) {
    // Must run before the array's first byte: for a new library it appends a whole record, which
    // would otherwise land inside this one.
    const std::int32_t lib = Library(library);
    U8(static_cast<std::uint8_t>(NrbfRecordType::BinaryArray));
    I32(id);
    U8(static_cast<std::uint8_t>(NrbfArrayType::Single));
    I32(1);  // rank
    I32(static_cast<std::int32_t>(length));
    U8(static_cast<std::uint8_t>(NrbfBinaryType::Class));
    LengthPrefixed(elementClass);
    I32(lib);
}

void NrbfWriter::BeginStringArray(std::int32_t id, std::uint32_t length) {
    U8(static_cast<std::uint8_t>(NrbfRecordType::ArraySingleString));
    I32(id);
    I32(static_cast<std::int32_t>(length));
}

void NrbfWriter::PrimitiveArray(std::int32_t id, NrbfPrimitive type, const std::uint8_t* bytes,
                                std::uint32_t count) {
    U8(static_cast<std::uint8_t>(NrbfRecordType::ArraySinglePrimitive));
    I32(id);
    I32(static_cast<std::int32_t>(count));
    U8(static_cast<std::uint8_t>(type));
    out_.insert(out_.end(), bytes, bytes + static_cast<std::size_t>(count) * NrbfPrimitiveSize(type));
}

void NrbfWriter::Primitive(NrbfPrimitive type, std::uint64_t bits) {
    const std::size_t size = NrbfPrimitiveSize(type);
    for (std::size_t i = 0; i < size; ++i)
        out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void NrbfWriter::String(std::string_view text) {
    // The same string as the one looked up just before: the reference answers from its one-entry
    // cache without drawing an id.
    if (lastWasString_ && lastString_ == text) {
        Reference(lastStringId_);
        return;
    }
    // Every other lookup draws an id from the counter, also when the string was seen before (its
    // old id is used and the drawn one is lost).
    const std::int32_t drawn = nextId_++;
    // For A, B, A with the counter at 5: A gets 5, B gets 6, the second A draws 7 but is written
    // as a reference to 5, and the next id is 8.
    auto [it, fresh] = strings_.try_emplace(std::string(text), drawn);
    lastWasString_ = true;
    lastString_.assign(text);
    lastStringId_ = it->second;
    if (!fresh) {
        Reference(it->second);
        return;
    }
    U8(static_cast<std::uint8_t>(NrbfRecordType::BinaryObjectString));
    I32(it->second);
    LengthPrefixed(text);
}

void NrbfWriter::Nulls(std::uint32_t count) {
    if (count == 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        U8(static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256));
        U8(static_cast<std::uint8_t>(count));
    } else {
        U8(static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple));
        I32(static_cast<std::int32_t>(count));
    }
}

void NrbfWriter::Reference(std::int32_t id) {
    U8(static_cast<std::uint8_t>(NrbfRecordType::MemberReference));
    I32(id);
}

}  // namespace engine
