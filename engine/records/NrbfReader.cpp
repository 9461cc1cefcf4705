/*
 * Turns a byte span holding one serialized object graph into an NrbfGraph: a forward pass reads
 * the records, then a second pass checks the references between them. An explicit stack of frames
 * replaces recursion. A record that opens a class or an item array adds a frame, and each step
 * fills one value or null run of the top frame, or drops the frame once full. Reads share one
 * offset that moves only after a bounds check, so records must be consumed in exact stream order.
 * Library names and class metadata serve later records and do not outlive the parser.
 */
#include "engine/records/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/records/RecordError.h"

namespace engine {
namespace {

// Caps the per-rank loops in ArrayRecord, so a corrupt rank is refused before any length is read.
constexpr int kMaxRank = 32;

// Replaces malformed UTF-8 with U+FFFD, as the reference decoder does, so that every text of a
// graph is valid UTF-8 for JSON and the rest of the game.
std::string SanitizeUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        }
        // A byte that cannot start a sequence leaves len at 0 and fails here. The end test must
        // come first, because the loop below indexes up to in[i + len - 1].
        bool ok = len != 0 && i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok) {
            // Two-byte overlong forms never get this far, since leads C0 and C1 are excluded
            // above. Longer ones need the decoded value: E0 80 80 has a valid shape but decodes to
            // 0, which is below 0x800.
            const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
            const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
            ok = !overlong && !surrogate && cp <= 0x10FFFF;
        }
        if (ok) {
            out.append(in.substr(i, len));
            i += len;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

// Accepts the types that can stand as raw values: 1 to 16 without the unassigned 4. None, Null and
// String fall outside the range.
bool IsValueType(NrbfPrimitive p) {
    const auto v = static_cast<std::uint8_t>(p);
    return v >= 1 && v <= 16 && v != 4;
}

}  // namespace

// Holds the state of a single parse. Run moves the graph out at the end, so a parser serves one
// input only.
class NrbfParser {
  public:
    NrbfParser(std::span<const std::uint8_t> data, const NrbfLimits& limits) : data_(data), limits_(limits) {}

    NrbfGraph Run();

  private:
    // Progress through one partly filled container. `object` is an index into graph_.objects_, not
    // an id from the file, and it stays valid when that vector reallocates.
    struct Frame {
        std::uint32_t object;
        std::uint32_t next;   // next member or element index
        std::uint32_t count;  // member or element count
        bool array;
    };

    // A record that opens a container still to be filled (class members or array items).
    struct Opened {
        // Stays false for strings and primitive arrays, which are complete as soon as their own
        // record has been read.
        bool has = false;
        Frame frame{};
    };

    // The reported offset is where reading stopped. A value that was read and then rejected lies
    // just before it, while a truncated read reports its own start.
    [[noreturn]] void Fail(const std::string& what) const {
        throw RecordError("record file: " + what + " at offset " + std::to_string(pos_));
    }

    // Cannot wrap, because pos_ never passes the end of data_. Need compares against this
    // difference instead of computing pos_ + n, which a huge n could overflow.
    std::size_t Remaining() const { return data_.size() - pos_; }
    void Need(std::size_t n) const {
        if (n > Remaining()) Fail("truncated data");
    }
    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    // Assembles the value byte by byte, so the result does not depend on the host's byte order: 01
    // 02 gives 0x0201, or 513. n must be at most 8 to fit the result.
    std::uint64_t RawLE(std::size_t n) {
        Need(n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(RawLE(4))); }
    // Counts are signed in the stream. Rejecting negatives here lets callers cast to unsigned
    // types without getting a huge number.
    std::int32_t Count(const char* what) {
        const std::int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what);
        return n;
    }
    std::string String();
    std::uint64_t CharCodePoint();
    NrbfValue PrimitiveValue(NrbfPrimitive type);
    NrbfPrimitive PrimitiveType(bool forArray);

    std::uint32_t NewObject(std::int32_t id, NrbfObject::Kind kind);
    std::string LibraryName(std::int32_t id) const;
    void ReadLibrary();
    std::vector<NrbfMemberType> MemberTypes(std::size_t count);
    void ElementTypeInfo(NrbfMemberType& type);

    // Reads a record that begins an object (class, array, string). `rt` has been consumed.
    // Returns the new object's id; `opened` receives the frame to fill, if any.
    std::int32_t ObjectRecord(NrbfRecordType rt, Opened& opened);
    std::int32_t ClassRecord(NrbfRecordType rt, Opened& opened);
    std::int32_t ArrayRecord(NrbfRecordType rt, Opened& opened);

    // One value of a member or array item that is not a raw primitive. For array items, null runs
    // fill `nulls` instead of returning a value.
    NrbfValue RecordValue(bool inArray, std::uint32_t& nulls, Opened& opened);

    // Depth is the number of containers open at once. A parent stays on the stack while its last
    // child is being filled, so it still counts towards the limit.
    void Push(const Opened& opened) {
        if (!opened.has) return;
        if (stack_.size() >= static_cast<std::size_t>(limits_.maxDepth)) Fail("records nested too deeply");
        stack_.push_back(opened.frame);
    }
    void Step();
    void CheckGraph();

    std::span<const std::uint8_t> data_;
    // A reference, so the limits passed to the constructor must outlive the parser.
    const NrbfLimits& limits_;
    std::size_t pos_ = 0;
    NrbfGraph graph_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the id of the object whose record spelled out the metadata. Objects written as
    // ClassWithId are not added, so later records must name the describing object.
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> metadata_;
    std::vector<Frame> stack_;
};

// Reads a length of seven bits per byte, lowest group first, then that many bytes. AC 02 gives
// 0x2C + (2 << 7) = 300. The limit applies to the stored bytes; the returned text can be longer,
// since one malformed byte becomes a three-byte U+FFFD.
std::string NrbfParser::String() {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t b = U8();
        // The fifth byte lands at bit 28, so only its low three bits may be set. That keeps the
        // length within 31 bits and also forbids a sixth byte.
        if (i == 4 && (b & 0xF8) != 0) Fail("string length breaks the 5-byte rule");
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
        if (i == 4) Fail("string length breaks the 5-byte rule");
    }
    if (length > limits_.maxStringLength) Fail("string longer than the limit");
    if (length > Remaining()) Fail("string runs past the data");
    std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return SanitizeUtf8(bytes);
}

// A Char has no length prefix, so its lead byte tells how many bytes follow. C3 A9 gives (3 << 6)
// | 0x29 = 0xE9. Unlike string text, a malformed sequence here fails the parse instead of being
// replaced.
std::uint64_t NrbfParser::CharCodePoint() {
    const std::uint8_t lead = U8();
    std::size_t extra = 0;
    std::uint32_t cp = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0x80) {
        Fail("bad UTF-8 in a Char value");
    }
    for (std::size_t i = 0; i < extra; ++i) {
        const std::uint8_t b = U8();
        if ((b & 0xC0) != 0x80) Fail("bad UTF-8 in a Char value");
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

NrbfValue NrbfParser::PrimitiveValue(NrbfPrimitive type) {
    switch (type) {
        case NrbfPrimitive::Char:
            return NrbfValue::Primitive(type, CharCodePoint());
        case NrbfPrimitive::Decimal: {
            NrbfValue v = NrbfValue::Primitive(type, 0);
            // For a Decimal, ref is the position its text is about to take in texts_, so it must
            // be set before the push. The value's kind is still Primitive, which keeps CheckGraph
            // from treating ref as an object id.
            v.ref = static_cast<std::int32_t>(graph_.texts_.size());
            graph_.texts_.push_back(String());
            return v;
        }
        case NrbfPrimitive::Boolean:
            // Any non-zero byte becomes 1, so equal booleans have equal bits.
            return NrbfValue::Primitive(type, RawLE(1) != 0 ? 1 : 0);
        default: {
            const std::size_t size = NrbfPrimitiveSize(type);
            // A zero size would read nothing and yield a made-up 0 without moving the offset.
            if (size == 0) Fail("bad primitive type");
            return NrbfValue::Primitive(type, RawLE(size));
        }
    }
}

NrbfPrimitive NrbfParser::PrimitiveType(bool forArray) {
    const auto p = static_cast<NrbfPrimitive>(U8());
    if (!IsValueType(p)) Fail("bad primitive type " + std::to_string(static_cast<int>(p)));
    // Raw arrays are copied as count times size, which cannot be worked out for the variable-width
    // Char and Decimal.
    if (forArray && NrbfPrimitiveSize(p) == 0)
        Fail(std::string("unsupported array of ") + NrbfPrimitiveName(p));
    return p;
}

// Appends an empty object and registers its id. It returns an index because a reference into
// objects_ would dangle after the next append.
std::uint32_t NrbfParser::NewObject(std::int32_t id, NrbfObject::Kind kind) {
    if (id <= 0) Fail("object id " + std::to_string(id) + " is not positive");
    const auto index = static_cast<std::uint32_t>(graph_.objects_.size());
    // A second object with the same id would make references ambiguous, so it ends the parse.
    if (!graph_.byId_.emplace(id, index).second) Fail("duplicate object id " + std::to_string(id));
    NrbfObject& object = graph_.objects_.emplace_back();
    object.id = id;
    object.kind = kind;
    return index;
}

// The library record must come earlier in the stream than the class or element type that names it.
std::string NrbfParser::LibraryName(std::int32_t id) const {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail("unknown library id " + std::to_string(id));
    return it->second;
}

void NrbfParser::ReadLibrary() {
    const std::int32_t id = I32();
    if (id <= 0) Fail("library id " + std::to_string(id) + " is not positive");
    std::string name = String();
    if (!libraries_.emplace(id, std::move(name)).second) Fail("duplicate library id " + std::to_string(id));
}

// Reads the extra data that follows a binary type byte. String, Object and the ObjectArray and
// StringArray types have none, so nothing is consumed for them.
void NrbfParser::ElementTypeInfo(NrbfMemberType& type) {
    switch (type.type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray:
            type.primitive = PrimitiveType(false);
            break;
        case NrbfBinaryType::SystemClass:
            type.className = String();
            break;
        case NrbfBinaryType::Class:
            type.className = String();
            type.library = LibraryName(I32());
            break;
        default:
            break;
    }
}

std::vector<NrbfMemberType> NrbfParser::MemberTypes(std::size_t count) {
    // Each member takes at least its type byte: a count the data cannot hold fails before any
    // allocation in proportion to it.
    Need(count);
    std::vector<NrbfMemberType> types(count);
    for (auto& t : types) {
        const std::uint8_t b = U8();
        if (b > 7) Fail("bad binary type " + std::to_string(b));
        t.type = static_cast<NrbfBinaryType>(b);
    }
    // The stream holds all the type bytes first and then all the extra data, so the two loops
    // cannot be merged. An Int32 member followed by a String member is stored as 00 01 08, where
    // 08 belongs to the first.
    for (auto& t : types)
        ElementTypeInfo(t);
    return types;
}

// Reads a class header and registers the object, but not its member values. Those are left to Step
// through the frame placed in `opened`.
std::int32_t NrbfParser::ClassRecord(NrbfRecordType rt, Opened& opened) {
    const std::int32_t id = I32();
    std::shared_ptr<const NrbfClassInfo> info;
    if (rt == NrbfRecordType::ClassWithId) {
        const std::int32_t metadataId = I32();
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) Fail("class metadata id " + std::to_string(metadataId) + " is not known");
        // Shares the earlier metadata instead of copying it, so many instances of one class cost
        // one description.
        info = it->second;
    } else {
        auto built = std::make_shared<NrbfClassInfo>();
        built->name = String();
        const std::int32_t count = Count("member count");
        // A member needs a name (at least one byte) and a type byte.
        Need(static_cast<std::size_t>(count) * 2);
        built->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            built->memberNames.push_back(String());
        built->memberTypes = MemberTypes(static_cast<std::size_t>(count));
        if (rt == NrbfRecordType::ClassWithMembersAndTypes) built->library = LibraryName(I32());
        info = std::move(built);
    }
    // Registration comes before the metadata is stored, so a duplicate id fails without replacing
    // an existing entry. The entry is in place before any member is read, which lets a nested
    // object of the same class refer to it.
    const std::uint32_t index = NewObject(id, NrbfObject::Kind::Class);
    if (rt != NrbfRecordType::ClassWithId) metadata_[id] = info;
    NrbfObject& object = graph_.objects_[index];
    const auto count = static_cast<std::uint32_t>(info->memberNames.size());
    // Primitive members are raw bytes of known size: check the data can hold them all.
    std::size_t minimum = 0;
    // Adds up the fewest bytes the members can take. Int32, Double and String members need 4 + 8 +
    // 1 = 13: a non-primitive member has at least a record type byte, and Char or Decimal at least
    // one byte of its own. This backs the reserve below with real data, also for ClassWithId,
    // whose count comes from an earlier record.
    for (const auto& t : info->memberTypes) {
        minimum += t.type == NrbfBinaryType::Primitive
                       ? std::max<std::size_t>(1, NrbfPrimitiveSize(t.primitive))
                       : 1;
    }
    Need(minimum);
    object.members.reserve(count);
    object.classInfo = std::move(info);
    // A class without members gets a frame too; the next Step finds 0 >= 0 and drops it.
    opened = {true, {index, 0, count, false}};
    return id;
}

// Reads an array header, then either copies the elements whole (primitives) or leaves a frame for
// Step to fill. The array is built in a local object and registered only when its header has been
// accepted.
std::int32_t NrbfParser::ArrayRecord(NrbfRecordType rt, Opened& opened) {
    const std::int32_t id = I32();
    NrbfObject array;
    array.arrayRecord = rt;
    std::uint64_t total = 1;
    if (rt == NrbfRecordType::BinaryArray) {
        const std::uint8_t kind = U8();
        if (kind > 5) Fail("bad array type " + std::to_string(kind));
        array.arrayType = static_cast<NrbfArrayType>(kind);
        const std::int32_t rank = I32();
        if (rank < 1 || rank > kMaxRank) Fail("bad array rank " + std::to_string(rank));
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t n = Count("array length");
            array.lengths.push_back(n);
            total *= static_cast<std::uint64_t>(n);
            // Checked after each rank, so the product cannot overflow: both factors are below 2^31
            // and the result below 2^62. Lengths 3 and 4 give 12 elements; a zero length makes the
            // total 0 whatever follows.
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                Fail("array larger than the format allows");
            }
        }
        // Kinds 3 to 5 carry one lower bound per rank. They must be consumed even though they are
        // dropped, or the element type byte would be read from the wrong place.
        if (kind >= 3) {
            for (std::int32_t i = 0; i < rank; ++i)
                I32();  // lower bounds: not needed by any reader of ours
        }
        const std::uint8_t b = U8();
        if (b > 7) Fail("bad binary type " + std::to_string(b));
        array.elementType.type = static_cast<NrbfBinaryType>(b);
        ElementTypeInfo(array.elementType);
    } else {
        const std::int32_t n = Count("array length");
        array.lengths.push_back(n);
        total = static_cast<std::uint64_t>(n);
        if (rt == NrbfRecordType::ArraySinglePrimitive) {
            array.elementType.type = NrbfBinaryType::Primitive;
            array.elementType.primitive = PrimitiveType(true);
        } else if (rt == NrbfRecordType::ArraySingleString) {
            array.elementType.type = NrbfBinaryType::String;
        } else {
            array.elementType.type = NrbfBinaryType::Object;
        }
    }
    array.length = static_cast<std::uint32_t>(total);
    const std::uint32_t index = NewObject(id, NrbfObject::Kind::Array);
    NrbfObject& object = graph_.objects_[index];
    // The move assignment overwrites the whole slot, including the id NewObject put there, so the
    // id is saved and restored.
    const std::int32_t keepId = object.id;
    object = std::move(array);
    object.id = keepId;
    object.kind = NrbfObject::Kind::Array;
    if (object.elementType.type == NrbfBinaryType::Primitive) {
        const std::size_t size = NrbfPrimitiveSize(object.elementType.primitive);
        if (size == 0)
            Fail(std::string("unsupported array of ") + NrbfPrimitiveName(object.elementType.primitive));
        // Fits easily in 64 bits, as total is below 2^31 and size is at most 8. Three Int32
        // elements need 12 bytes, and the test precedes the copy so that a false length allocates
        // nothing.
        const std::uint64_t bytes = total * size;
        if (bytes > Remaining()) Fail("array longer than the data");
        object.raw.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                          data_.begin() + static_cast<std::ptrdiff_t>(pos_ + bytes));
        pos_ += bytes;
    } else {
        // The length is not checked against the remaining bytes, because a short null run can
        // stand for many elements. Nothing is reserved for the same reason; items grows only with
        // values actually read.
        opened = {true, {index, 0, object.length, true}};
    }
    return id;
}

std::int32_t NrbfParser::ObjectRecord(NrbfRecordType rt, Opened& opened) {
    switch (rt) {
        case NrbfRecordType::ClassWithId:
        case NrbfRecordType::SystemClassWithMembersAndTypes:
        case NrbfRecordType::ClassWithMembersAndTypes:
            return ClassRecord(rt, opened);
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            return ArrayRecord(rt, opened);
        case NrbfRecordType::BinaryObjectString: {
            const std::int32_t id = I32();
            std::string text = String();
            // The text is read before the object is registered, and is then stored through the
            // index.
            const std::uint32_t index = NewObject(id, NrbfObject::Kind::String);
            graph_.objects_[index].text = std::move(text);
            return id;
        }
        case NrbfRecordType::SystemClassWithMembers:
        case NrbfRecordType::ClassWithMembers:
            // Without member types there is no way to tell raw primitive bytes from nested
            // records, so the values could not be read.
            Fail("class record without member types is not supported");
        case NrbfRecordType::MethodCall:
        case NrbfRecordType::MethodReturn:
            Fail("method records are not supported");
        default:
            Fail("unexpected record type " + std::to_string(static_cast<int>(rt)));
    }
}

// Returns after one value record, skipping over any library records before it. The caller sets
// nulls to 0; a positive value on return means a run of that many nulls.
NrbfValue NrbfParser::RecordValue(bool inArray, std::uint32_t& nulls, Opened& opened) {
    for (;;) {
        const auto rt = static_cast<NrbfRecordType>(U8());
        switch (rt) {
            case NrbfRecordType::BinaryLibrary:
                ReadLibrary();  // may precede the record that uses it; consumes bytes, so the loop ends
                continue;
            case NrbfRecordType::ObjectNull:
                return NrbfValue::Null();
            case NrbfRecordType::MemberReference: {
                const std::int32_t id = I32();
                if (id <= 0) Fail("reference to id " + std::to_string(id));
                // The target may appear later in the stream, so whether it exists is left to
                // CheckGraph.
                return NrbfValue::Reference(id);
            }
            case NrbfRecordType::MemberPrimitiveTyped:
                // Here the type comes from the data, since a member declared as Object says
                // nothing about the primitive stored in it.
                return PrimitiveValue(PrimitiveType(false));
            case NrbfRecordType::ObjectNullMultiple256:
            case NrbfRecordType::ObjectNullMultiple: {
                if (!inArray) Fail("null run outside an array");
                const std::uint32_t n = rt == NrbfRecordType::ObjectNullMultiple256
                                            ? U8()
                                            : static_cast<std::uint32_t>(Count("null count"));
                // A zero would look to Step like a single null and advance the array by one
                // element.
                if (n == 0) Fail("empty null run");
                nulls = n;
                return NrbfValue::Null();
            }
            case NrbfRecordType::MessageEnd:
                Fail("message ends inside an object");
            case NrbfRecordType::SerializedStreamHeader:
                Fail("second stream header");
            default:
                // The reference is returned while the new object may still be empty. `opened`
                // tells Step to fill that object before going on with its parent.
                return NrbfValue::Reference(ObjectRecord(rt, opened));
        }
    }
}

// Advances the top frame by one value or null run, or removes it when full. Run calls it only
// while the stack is not empty.
void NrbfParser::Step() {
    const std::size_t top = stack_.size() - 1;
    Frame frame = stack_[top];
    if (frame.next >= frame.count) {
        stack_.pop_back();
        return;
    }
    Opened opened;
    if (!frame.array) {
        // This reference survives growth of objects_, because the metadata lives on the heap
        // behind a shared pointer. The object itself is looked up again after each read, as
        // RecordValue may append to objects_.
        const NrbfMemberType& type = graph_.objects_[frame.object].classInfo->memberTypes[frame.next];
        NrbfValue value;
        if (type.type == NrbfBinaryType::Primitive) {
            value = PrimitiveValue(type.primitive);
        } else {
            std::uint32_t nulls = 0;
            value = RecordValue(false, nulls, opened);
        }
        graph_.objects_[frame.object].members.push_back(value);
        ++stack_[top].next;
    } else {
        std::uint32_t nulls = 0;
        const NrbfValue value = RecordValue(true, nulls, opened);
        if (nulls > 0) {
            // With 5 elements and next at 2, a run of 3 fits exactly and ends the array, while 4
            // fails. Subtracting avoids the overflow that next + nulls could cause.
            if (nulls > frame.count - frame.next) Fail("null run overruns its array");
            stack_[top].next += nulls;
        } else {
            // Single nulls are skipped but still counted. Appending in rising index order keeps
            // items sorted, which NrbfObject::At needs for its search.
            if (!value.IsNull()) graph_.objects_[frame.object].items.push_back({frame.next, value});
            ++stack_[top].next;
        }
    }
    // Comes after the parent has advanced, so that the parent resumes at the following value once
    // the child's frame is gone.
    Push(opened);
}

// Every reference resolves, no object reaches itself, and no path from any object is longer than
// the depth limit. Iterative depth-first walk with colours; heights are computed on the way back.
void NrbfParser::CheckGraph() {
    const auto& objects = graph_.objects_;
    const std::size_t n = objects.size();
    // 0 is unvisited, 1 is on the current path, 2 is finished with its height final.
    std::vector<std::uint8_t> colour(n, 0);
    std::vector<int> height(n, 0);
    struct Visit {
        std::uint32_t object;
        std::size_t child;
    };
    std::vector<Visit> walk;
    // Yields the i-th stored value of an object, or false when there are no more. Strings and
    // primitive arrays have no children, so they finish at once.
    auto childValue = [&](const NrbfObject& o, std::size_t i, NrbfValue& out) {
        if (o.kind == NrbfObject::Kind::Class) {
            if (i >= o.members.size()) return false;
            out = o.members[i];
        } else if (o.kind == NrbfObject::Kind::Array) {
            if (i >= o.items.size()) return false;
            out = o.items[i].value;
        } else {
            return false;
        }
        return true;
    };
    // Starts from every object and not just the root, so a bad reference fails even in a part the
    // root cannot reach.
    for (std::uint32_t start = 0; start < n; ++start) {
        if (colour[start] != 0) continue;
        colour[start] = 1;
        walk.push_back({start, 0});
        while (!walk.empty()) {
            Visit& v = walk.back();
            NrbfValue value;
            if (!childValue(objects[v.object], v.child, value)) {
                colour[v.object] = 2;
                // Until now height held the greatest height among the children. A string ends with
                // 1 and a class pointing to it with 2, so a chain of maxDepth objects passes and
                // one more fails.
                const int h = height[v.object] + 1;
                if (h > limits_.maxDepth) {
                    throw RecordError("record file: object graph nested deeper than " +
                                      std::to_string(limits_.maxDepth));
                }
                height[v.object] = h;
                walk.pop_back();
                if (!walk.empty()) {
                    int& parent = height[walk.back().object];
                    parent = std::max(parent, h);
                }
                continue;
            }
            ++v.child;
            if (!value.IsReference()) continue;
            auto it = graph_.byId_.find(value.ref);
            if (it == graph_.byId_.end()) {
                throw RecordError("record file: reference to missing object id " + std::to_string(value.ref));
            }
            const std::uint32_t child = it->second;
            // The child is still on the current path, so following it would lead back to itself.
            if (colour[child] == 1) {
                throw RecordError("record file: reference cycle through object id " +
                                  std::to_string(value.ref));
            }
            // A shared object is walked once and its height reused, which keeps the work in
            // proportion to the number of stored values, not of paths.
            if (colour[child] == 2) {
                int& parent = height[v.object];
                parent = std::max(parent, height[child]);
                continue;
            }
            colour[child] = 1;
            walk.push_back({child, 0});  // invalidates v; it is not used again this round
        }
    }
}

// Reads the header, then top-level records up to MessageEnd, and finally validates the whole
// graph.
NrbfGraph NrbfParser::Run() {
    if (data_.size() > limits_.maxFileSize) {
        throw RecordError("record file: " + std::to_string(data_.size()) + " bytes is above the limit of " +
                          std::to_string(limits_.maxFileSize));
    }
    if (U8() != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader))
        Fail("missing stream header");
    graph_.rootId_ = I32();
    I32();  // header id: no reader needs it
    const std::int32_t major = I32();
    const std::int32_t minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported format version");
    if (graph_.rootId_ <= 0) Fail("root id is not positive");

    for (;;) {
        // Open containers are filled before the next top-level record is read; otherwise their
        // member bytes would be taken for record types.
        if (!stack_.empty()) {
            Step();
            continue;
        }
        const auto rt = static_cast<NrbfRecordType>(U8());
        if (rt == NrbfRecordType::MessageEnd) break;
        if (rt == NrbfRecordType::BinaryLibrary) {
            ReadLibrary();
            continue;
        }
        if (rt == NrbfRecordType::SerializedStreamHeader) Fail("second stream header");
        if (rt == NrbfRecordType::ObjectNull || rt == NrbfRecordType::MemberReference ||
            rt == NrbfRecordType::MemberPrimitiveTyped || rt == NrbfRecordType::ObjectNullMultiple ||
            rt == NrbfRecordType::ObjectNullMultiple256) {
            Fail("value record outside an object");
        }
        Opened opened;
        ObjectRecord(rt, opened);
        Push(opened);
    }
    graph_.endOffset_ = pos_;
    // The root may come anywhere among the records, so its presence can be tested only after the
    // last one.
    if (!graph_.Find(graph_.rootId_)) throw RecordError("record file: the root object is missing");
    // Once this passes, code that follows references through the graph will meet no cycle, no
    // missing target and no path above maxDepth objects.
    CheckGraph();
    // graph_ is a member, so without the move it would be copied.
    return std::move(graph_);
}

// Each call uses a parser of its own, so calls share nothing but the limits, which outlive the
// parser.
NrbfGraph NrbfReader::Read(std::span<const std::uint8_t> data) const {
    NrbfParser parser(data, limits_);
    return parser.Run();
}

}  // namespace engine
