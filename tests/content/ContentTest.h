#pragma once
// What the tests of bad content share: the message of the ContentError a reading throws, and a
// fixture on a copy of the shipped content that a test spoils.
#include "content/builders/Content.h"
#include "tests/support/ContentFiles.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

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

// A copy of the shipped content in the test's temporary folder, made before each test.
class ShippedContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = TempDir() + "/content";
        Fresh();
    }
    // The shipped content again, for the next case of a table.
    void Fresh() const { CopyShippedContent(folder); }
    // The file of a content path ("Configs/GameConfig") in the copy.
    std::string File(const std::string& path) const { return folder + "/" + path + ".json"; }
    void Edit(const std::string& path, const std::function<void(nlohmann::ordered_json&)>& edit) const {
        EditContentFile(folder, path, edit);
    }
    // The message with which the copy stops start-up, or "<no error>".
    std::string ErrorOfStart() const {
        return ContentErrorOf([&] { content::RegisterAll(folder); });
    }

    std::string folder;
};

} // namespace testing_support
