#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pulselane {

/// What a malformed byte decodes to, and what a value that is no character encodes as.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

/// Removes the first character from a text that is not empty, and returns it.
char32_t TakeCharacter(std::string_view& text);
void AppendCharacter(std::string& text, char32_t character);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

std::size_t CharacterCount(std::string_view text);
/// The first `count` characters, or all of a shorter text.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace pulselane
