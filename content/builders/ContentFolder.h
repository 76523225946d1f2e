#pragma once
// Copies of a content folder with some of its files edited: what a tool trying other values
// (the balance simulator's overrides) and the tests that change content both make.
//
//   content::CopyFolder(shipped, copy);
//   content::EditFile(copy, "Configs/GameConfig", [](Json& j) { j["_debug"] = true; });
#include "content/builders/JsonFields.h"

#include <functional>
#include <string>

namespace content {

// A fresh copy of `from` at `to`; whatever stood at `to` before is gone. Throws ContentError
// when the copy cannot be made.
void CopyFolder(const std::string& from, const std::string& to);
// Rewrites one JSON file of a content folder, by content path ("Configs/GameConfig"), keeping
// the order of its members. Throws ContentError when the file is missing or is not JSON, or
// when it cannot be written.
void EditFile(const std::string& folder, const std::string& contentPath,
              const std::function<void(Json&)>& edit);

} // namespace content
