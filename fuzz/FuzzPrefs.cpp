// The preference store reader: any bytes load (or are refused as a whole), and what is kept is
// written back in a form that loads to the same store.
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetSink([](bool, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto loaded = engine::PlayerPrefs::LoadText(text);
    const std::string written = engine::PlayerPrefs::Serialized();
    if (!loaded.parsed && written != "{}")
        std::abort();
    const auto again = engine::PlayerPrefs::LoadText(written);
    if (!again.parsed || !again.dropped.empty() || engine::PlayerPrefs::Serialized() != written)
        std::abort();
    // Lookups of every kind on whatever was kept.
    engine::PlayerPrefs::GetInt("Level");
    engine::PlayerPrefs::GetFloat("Level");
    engine::PlayerPrefs::GetString("Coins");
    return 0;
}
