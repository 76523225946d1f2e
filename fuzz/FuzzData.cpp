// The data file reader: any bytes give records (damaged lines their defaults), and the records
// read back from their own encoding unchanged.
#include "game/foundation/DataPreset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using Tovalin::Saves::DataPreset;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<DataPreset::DamagedLine> damaged;
    const std::vector<DataPreset> records = DataPreset::FromLines(text, damaged);
    std::string encoded;
    for (const DataPreset& record : records)
        encoded += record.ToJson() + "\n";
    std::vector<DataPreset::DamagedLine> again;
    if (DataPreset::FromLines(encoded, again) != records || !again.empty())
        std::abort();
    return 0;
}
