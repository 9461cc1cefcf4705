/*
 * Loads test files as raw bytes and assembles record files piece by piece. A file that cannot be
 * opened gives an empty vector rather than an error, so callers that loop over the contents should
 * check them first. The builder's calls append to one buffer and return the builder, so a chain
 * reads in file order; nothing checks that the order, ids or counts make a valid file.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace records_test {

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Vector(const std::string& name) {
    return ReadBytes(std::string(BOLTFALL_TESTDATA_DIR) + "/nrbf/" + name);
}

// Builds record-file bytes by hand for damaged and hostile inputs.
class Bytes {
  public:
    Bytes& U8(std::uint8_t b) {
        data.push_back(b);
        return *this;
    }
    // Lowest byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes first, seven bits per byte from the low end, with the high bit set while
    // more follow: 1000 gives E8 07. An empty string still writes one zero byte.
    Bytes& Str(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            data.push_back(b);
        } while (n);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, const std::string& name = "Lib") { return U8(12).I32(id).Str(name); }
    // ClassWithMembersAndTypes with members of binary type Object (2), values to follow.
    Bytes& ObjectClass(std::int32_t id, const std::vector<std::string>& members, std::int32_t library = 2) {
        U8(5).I32(id).Str("C").I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members)
            Str(m);
        for (std::size_t i = 0; i < members.size(); ++i)
            U8(2);
        return I32(library);
    }
    Bytes& String(std::int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    Bytes& End() { return U8(11); }

    std::vector<std::uint8_t> data;
};

}  // namespace records_test
