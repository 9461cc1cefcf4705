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

// Upper case of the letters the game's languages write with: Latin (with the Vietnamese and other
// accented letters), Greek and Cyrillic. Scripts without case, and letters whose upper case is
// longer than one code point (such as the German sharp s), stay as they are.
char32_t ToUpper(char32_t c);
std::string ToUpperUtf8(std::string_view utf8);

}  // namespace engine
