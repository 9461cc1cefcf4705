#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zandor {

// The MD5 message digest (RFC 1321), fed in pieces. Used for content checks and the server's
// signing scheme, not for security.
class Md5 {
  public:
    Md5();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // Ends the digest; the object must not be updated afterwards.
    std::array<std::uint8_t, 16> Finish();
    // 32 lowercase hexadecimal digits.
    static std::string ToHex(const std::array<std::uint8_t, 16>& digest);
    static std::string HexOf(std::string_view bytes);

  private:
    void Block(const std::uint8_t* block);
    std::uint32_t state_[4];
    std::uint64_t length_ = 0;  // bytes so far
    std::uint8_t buffer_[64];
    std::size_t buffered_ = 0;
};

}  // namespace Zandor
