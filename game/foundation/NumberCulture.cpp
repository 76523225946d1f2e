/*
 * Works out the separators numbers are shown with. Current prefers a culture given to SetCurrent,
 * otherwise the one resolved from the environment, which is then kept. FromLocaleName asks the
 * system and accepts the answer only as UTF-8 or plain ASCII, else it falls back to the invariant
 * culture. The shared state has no lock, so concurrent use needs outside synchronisation.
 */
#include "game/foundation/NumberCulture.h"

#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>

namespace {

bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsUtf8Codeset(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8" || codeset == "utf-8";
}

// The separators as the locale's own encoding spells them, and whether that encoding is UTF-8.
std::optional<std::pair<NumberCulture, bool>> Query(const std::string& name) {
    // A locale object of its own leaves the process locale untouched. LC_CTYPE is needed as well
    // because CODESET comes from it.
    locale_t locale =
        ::newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!locale)
        return std::nullopt;
    NumberCulture culture;
    // Copied into strings before the locale is freed, as the returned pointers belong to it.
    culture.decimalSeparator = ::nl_langinfo_l(RADIXCHAR, locale);
    culture.groupSeparator = ::nl_langinfo_l(THOUSEP, locale);
    const bool utf8 = IsUtf8Codeset(::nl_langinfo_l(CODESET, locale));
    ::freelocale(locale);
    if (culture.decimalSeparator.empty())
        culture.decimalSeparator = ".";
    return std::pair{culture, utf8};
}

struct CurrentState {
    std::optional<NumberCulture> chosen;
    std::optional<NumberCulture> fromEnvironment;
};
CurrentState& State() {
    static CurrentState state;
    return state;
}

} // namespace

NumberCulture NumberCulture::FromLocaleName(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C."))
        return Invariant();
    auto found = Query(std::string(name));
    if (!found)
        return Invariant();
    auto [culture, utf8] = *found;
    if (utf8 || (IsAscii(culture.decimalSeparator) && IsAscii(culture.groupSeparator)))
        return culture;
    // A locale in another encoding: the same language in UTF-8, if the system has it.
    const std::string base(name.substr(0, name.find_first_of(".@")));
    // For example, de_DE@euro is cut to de_DE and retried as de_DE.UTF-8.
    if (auto again = Query(base + ".UTF-8"); again && again->second)
        return again->first;
    return Invariant();
}

std::string NumberCulture::LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return {};
}

// The reference points into shared state; copy the culture to keep it past a SetCurrent.
const NumberCulture& NumberCulture::Current() {
    CurrentState& s = State();
    if (s.chosen)
        return *s.chosen;
    if (!s.fromEnvironment)
        s.fromEnvironment = FromLocaleName(LocaleNameFromEnvironment());
    return *s.fromEnvironment;
}

void NumberCulture::SetCurrent(std::optional<NumberCulture> culture) {
    // The environment's culture stays cached, so clearing the choice does not read the variables
    // again.
    State().chosen = std::move(culture);
}
