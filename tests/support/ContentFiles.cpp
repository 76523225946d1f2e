/*
 * Copies the shipped content folder and edits single JSON files in such a copy by parsing,
 * changing and rewriting them whole.
 */
#include "tests/support/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

void CopyShippedContent(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(SCULPTURE_SOURCE_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
}

void EditContentFile(const std::string& folder, const std::string& contentPath,
                     const std::function<void(nlohmann::ordered_json&)>& edit) {
    const std::string file = folder + "/" + contentPath + ".json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("no content file " + file);
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(in);
    in.close();
    // The file is opened for writing, which empties it, after `edit` returns, so an exception
    // there leaves it as it was.
    edit(json);
    std::ofstream(file) << json.dump(2);
}

} // namespace testing_support
