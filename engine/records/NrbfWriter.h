#pragma once

// Writes one MS-NRBF object graph in the layout of the reference formatter, byte for byte:
//  - ids come from one counter shared by objects and libraries; the root is 1, an object gets its
//    id when first referenced, a library when the first record that needs it is written;
//  - the root is written first, then the objects it referenced, first referenced first written;
//  - a class is described in full once (ClassWithMembersAndTypes, or the system form for library-
//    less classes) and every later instance refers to that first instance (ClassWithId);
//  - equal strings are written once and referenced after (the reference shares string objects);
//    every id lookup draws from the counter, so a repeated string uses up an id, except when it is
//    the very string looked up just before;
//  - runs of nulls in arrays: one null as ObjectNull, up to 255 as ObjectNullMultiple256, more as
//    ObjectNullMultiple.
// The graph is produced by jobs: a job writes one object's record and the member values, and
// schedules the objects those members refer to. RecordCodec.h builds jobs from reflected records.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/records/NrbfTypes.h"

namespace engine {

struct NrbfClassLayout {
    std::string name;
    std::string library;  // "" for a system class
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
};

class NrbfWriter {
  public:
    using Job = void (*)(NrbfWriter& writer, std::int32_t id, const void* source);

    // Writes the whole graph whose root record `root` writes; returns the bytes.
    std::vector<std::uint8_t> Write(Job root, const void* source);

    // Queues an object and answers its id, for a member or item that refers to it.
    std::int32_t Schedule(Job job, const void* source);

    // Records (used inside jobs; `id` is the id the job was given).
    void BeginClass(std::int32_t id, const NrbfClassLayout& layout);
    void BeginClassArray(std::int32_t id, std::string_view elementClass, std::string_view library,
                         std::uint32_t length);
    void BeginStringArray(std::int32_t id, std::uint32_t length);
    // Raw little-endian elements, `count` of NrbfPrimitiveSize(type) bytes each.
    void PrimitiveArray(std::int32_t id, NrbfPrimitive type, const std::uint8_t* bytes, std::uint32_t count);

    // Member and item values.
    void Primitive(NrbfPrimitive type, std::uint64_t bits);
    void String(std::string_view text);
    void Null() { U8(static_cast<std::uint8_t>(NrbfRecordType::ObjectNull)); }
    void Nulls(std::uint32_t count);
    void Reference(std::int32_t id);

    // A list grown one Add at a time has this capacity: none, then 4, doubling when full.
    static std::uint32_t ListCapacity(std::uint32_t size);

  private:
    void U8(std::uint8_t b) { out_.push_back(b); }
    void I32(std::int32_t v);
    void LengthPrefixed(std::string_view text);
    std::int32_t Library(std::string_view name);
    void MemberTypeExtra(const NrbfMemberType& type);

    struct Pending {
        Job job;
        const void* source;
        std::int32_t id;
    };

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::vector<Pending> queue_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> classes_;  // name + '\n' + library -> first instance id
    std::unordered_map<std::string, std::int32_t> strings_;
    bool lastWasString_ = false;
    std::string lastString_;
    std::int32_t lastStringId_ = 0;
};

}  // namespace engine
