#pragma once
// The message of the ContentError a reading throws, for tests of bad content.
#include "content/builders/Content.h"

#include <functional>
#include <string>

namespace testing_support {

// What `read` reports as a ContentError, or "<no error>" when it throws none.
inline std::string ContentErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const content::ContentError& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace testing_support
