#pragma once
// Outside text (a script line, an option's value, a stored key) quoted in a message: at most a
// short prefix, with control bytes and bytes that are not UTF-8 escaped, so that a message is
// one readable line whatever the input held.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The first `maxChars` characters of `text`, control and stray bytes written as \t, \n, \r or
// \xNN; "..." marks a cut.
std::string TextExcerpt(std::string_view text, std::size_t maxChars = 60);

} // namespace engine
