#pragma once
// The fixture every engine-level test starts from: a clean engine, a captured log, a private
// temporary data folder, and helpers that drive the virtual clock.
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

struct LogLine {
    bool warning;
    std::string text;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of `dt` seconds each.
    void Frames(int count, float dt = 1.0f / 60.0f);
    // A fresh empty folder, removed after the test.
    const std::string& TempDir();
    bool LogContains(const std::string& fragment) const;
    int WarningCount() const;

    std::vector<LogLine> log;

private:
    engine::Debug::Sink previousSink_;
    std::string tempDir_;
};

} // namespace testing_support
