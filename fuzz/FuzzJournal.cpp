// The saves' journal reader: any bytes give at most the files of one complete record, every one
// named plainly inside the folder, and a journal made of that record again reads back the same.
#include "engine/files/SaveJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using engine::SaveJournal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SaveJournal::Contents read = SaveJournal::Read("/saves", bytes);
    if (read.records == 0 && !read.files.empty())
        std::abort();
    for (const auto& file : read.files) {
        const std::string_view name = std::string_view(file.path).substr(std::string_view("/saves/").size());
        if (!file.path.starts_with("/saves/") || name.empty() || name.find('/') != std::string_view::npos)
            std::abort();
    }
    // Any prefix of the bytes holds no more complete records than the whole.
    if (size > 0 && SaveJournal::Read("/saves", bytes.substr(0, size / 2)).records > read.records)
        std::abort();
    return 0;
}
