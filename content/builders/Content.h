#pragma once
// Everything authored: scenes and templates are registered here, each taking its values from
// the JSON files of the content folder.
#include <stdexcept>
#include <string>

namespace content {

// Unreadable content at start-up: one message naming the file and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The content folder in use (set by RegisterAll).
const std::string& Folder();
// Registers every scene and template from `folder`. Throws ContentError.
void RegisterAll(const std::string& folder);

} // namespace content
