/*
 * Checks that the analytics client appends each report as one line of JSON to a file in the
 * persistent data folder, and what it does when that folder is not set or the file ends in half a
 * line. The client is a single shared instance, and the fixture gives it a fixed clock so that
 * whole lines can be compared as text. The last test covers the ordered property list by itself.
 */
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Application.h"
#include "engine/files/Files.h"
#include "tests/support/EngineTest.h"

#include <chrono>

namespace {

using engine::analytics::AnalyticsClient;
using engine::analytics::Properties;

// 5 March 2024 14:07:09.120 UTC.
std::chrono::system_clock::time_point Moment() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 5} + hours{14} + minutes{7} + seconds{9} + milliseconds{120};
}

class AnalyticsClientTest : public testing_support::EngineTest {
protected:
    // The clock is replaced after the base set-up and before any report, as the time is part of
    // every expected line.
    void SetUp() override {
        EngineTest::SetUp();
        AnalyticsClient::Instance().SetClock(&Moment);
    }
    // The marker tells a file that cannot be read from one that is empty.
    std::string FileText() {
        return engine::Files::ReadAllText(AnalyticsClient::FilePath()).value_or("<none>");
    }
};

TEST_F(AnalyticsClientTest, EachReportIsOneLineWithTimeEventAndProperties) {
    engine::Application::persistentDataPath = TempDir();
    auto& client = AnalyticsClient::Instance();
    client.ReportEvent("game_started");
    client.ReportEvent("part_purchased", Properties{{"sculpture", "Rings"}, {"level", 5}});
    EXPECT_EQ(FileText(), "{\"time\":\"2024-03-05T14:07:09.120Z\",\"event\":\"game_started\"}\n"
                          "{\"time\":\"2024-03-05T14:07:09.120Z\",\"event\":\"part_purchased\","
                          "\"properties\":{\"sculpture\":\"Rings\",\"level\":5}}\n");
    EXPECT_EQ(client.reportedCount(), 2);
}

TEST_F(AnalyticsClientTest, ALineCutShortByACrashDoesNotSwallowTheNext) {
    engine::Application::persistentDataPath = TempDir();
    // The leftover has no newline at its end. The client has to add one before its own line, or
    // both would merge into one unreadable record.
    ASSERT_TRUE(engine::Files::WriteAllText(AnalyticsClient::FilePath(), "{\"time\":\"2024-03"));
    AnalyticsClient::Instance().ReportEvent("e");
    EXPECT_EQ(FileText(), "{\"time\":\"2024-03\n{\"time\":\"2024-03-05T14:07:09.120Z\",\"event\":\"e\"}\n");
}

TEST_F(AnalyticsClientTest, WithoutADataFolderReportsAreCountedNotWritten) {
    auto& client = AnalyticsClient::Instance();
    client.ReportEvent("a");
    client.ReportEvent("b");
    EXPECT_EQ(client.reportedCount(), 2);
    // Both reports are counted, but the warning is given once rather than for each.
    EXPECT_EQ(WarningCount(), 1);
}

TEST_F(AnalyticsClientTest, PropertiesKeepFirstSetOrderAndReplaceValues) {
    Properties p;
    p.Set("sculpture", "Rings");
    p.Set("level", 1);
    // Replaces the value in place: the size stays 2 and the key keeps position 0.
    p.Set("sculpture", "Medusa");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.entries()[0].first, "sculpture");
    EXPECT_EQ(std::get<std::string>(*p.Find("sculpture")), "Medusa");
    EXPECT_EQ(p.Find("missing"), nullptr);
}

} // namespace
