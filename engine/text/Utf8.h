#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> code points. Malformed input (stray continuation bytes, overlong forms, surrogates,
// truncated sequences) decodes to U+FFFD one byte at a time, so text from data files never stops
// the caller; encoding writes U+FFFD for values that are not scalar values.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace engine
