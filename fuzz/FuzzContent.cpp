// The content readers: any bytes give the assets or one ContentError naming the file; nothing
// else escapes.
#include "content/builders/ConfigAssets.h"
#include "content/builders/JsonFields.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "Configs/Fuzzed.json";
    const auto expectContentError = [&](auto read) {
        try {
            read();
        } catch (const content::ContentError& e) {
            if (std::string_view(e.what()).find(file) == std::string_view::npos)
                std::abort(); // a content error always names its file
        }
    };
    expectContentError([&] {
        const content::Json json = content::ParseJsonText(text, file);
        expectContentError([&] { content::ReadGameConfig(json, file); });
        expectContentError([&] { content::ReadSculptureData(json, file); });
        expectContentError([&] { content::ReadRingsSculptureData(json, file); });
        expectContentError([&] { content::ReadOfflineConfig(json, file); });
    });
    return 0;
}
