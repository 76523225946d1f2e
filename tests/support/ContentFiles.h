#pragma once
// Copies of the shipped content for tests that change it:
//
//   const std::string folder = TempDir() + "/content";
//   CopyShippedContent(folder);
//   EditContentFile(folder, "Configs/GameConfig", [](Json& j) { j["_debug"] = true; });
//
// Tests that use these link the content builders, where the copying and editing live.
#include "content/builders/ContentFolder.h"

#include <functional>
#include <string>

namespace testing_support {

// A fresh copy of the shipped content folder at `folder`; whatever stood there before is gone.
inline void CopyShippedContent(const std::string& folder) {
    content::CopyFolder(SCULPTURE_SOURCE_CONTENT_DIR, folder);
}
// Rewrites one JSON file of a content folder, by content path ("Configs/GameConfig"), keeping
// the order of its members. Throws (a std::runtime_error) when there is no such file.
inline void EditContentFile(const std::string& folder, const std::string& contentPath,
                            const std::function<void(nlohmann::ordered_json&)>& edit) {
    content::EditFile(folder, contentPath, edit);
}

} // namespace testing_support
