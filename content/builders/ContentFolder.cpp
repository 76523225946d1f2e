#include "content/builders/ContentFolder.h"

#include <filesystem>
#include <fstream>

namespace content {

void CopyFolder(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(to, ec);
    if (!ec)
        fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec)
        throw ContentError("cannot copy the content folder " + from + " to " + to + ": " + ec.message());
}

void EditFile(const std::string& folder, const std::string& contentPath,
              const std::function<void(Json&)>& edit) {
    const std::string file = folder + "/" + contentPath + ".json";
    Json json = ReadJsonFile(file);
    edit(json);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json.dump(2) << '\n';
    out.close();
    if (!out)
        throw ContentError(file + ": cannot be written");
}

} // namespace content
