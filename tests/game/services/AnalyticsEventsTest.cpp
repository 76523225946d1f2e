/*
 * Raises analytics events before and after the ad layer becomes ready and checks what ends up in
 * the client's file on disk. The static functions of AnalyticsEvents hold events in a shared
 * buffer until a sender component learns of readiness, then the buffer is flushed in order and
 * later events go straight out. AddSender supplies that component, Ready plays the ad layer's
 * part, and Sent reads the file back line by line. Sender and readiness may come in either order,
 * and both orders are covered.
 */
#include "game/services/AnalyticsEvents.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/files/Files.h"
#include "game/foundation/Saves.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/Analytics.h"
#include "game/services/Pelo_Analytics.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using OrvikSDK::Internal::Advertisement::AdvertisementManager;
using Tovalin::Saves::Saves;

class AnalyticsEventsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::persistentDataPath = TempDir();
    }
    // The events written so far: name, then the properties as compact JSON ("" without).
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        const auto text = engine::Files::ReadAllText(engine::analytics::AnalyticsClient::FilePath());
        // A file that does not exist yet reads as empty text, so "nothing sent" gives an empty
        // list instead of a failure.
        std::istringstream lines(text.value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // The ordered variant keeps properties as written, "sculpture" before "level". Plain
            // json would sort the keys and the expected strings would no longer match.
            const auto json = nlohmann::ordered_json::parse(line);
            std::string entry = json["event"].get<std::string>();
            if (json.contains("properties"))
                entry += " " + json["properties"].dump();
            out.push_back(entry);
        }
        return out;
    }
    static void Ready() {
        // The flag goes up before the event fires, so a listener that checks it during the call
        // already finds it true.
        AdvertisementManager::IsInitialized = true;
        AdvertisementManager::OnInitialized.Invoke();
    }
    AnalyticsEvents* AddSender() {
        auto* sender = engine::GameObject::Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
        // A frame must pass for the component to start; until then it neither listens for
        // readiness nor flushes.
        Frames(1);
        return sender;
    }
};

TEST_F(AnalyticsEventsTest, EventsBeforeReadinessWaitAndGoOutInOrderWhenItComes) {
    AddSender();
    Saves::Level() = 0;
    AnalyticsEvents::PartPurchased(5);
    AnalyticsEvents::IncomeUpgarded(2);
    AnalyticsEvents::SendReportEvent("plain");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(AnalyticsEvents::EventsBuffer().CurrentSize(), 3);

    Ready();
    EXPECT_TRUE(AnalyticsEvents::IsReady());
    AnalyticsEvents::PartsMerged(3);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"part_purchased {\"sculpture\":\"Rings\",\"level\":5}",
                                        "income_upgraded {\"sculpture\":\"Rings\",\"level\":2}", "plain",
                                        "parts_merged {\"sculpture\":\"Rings\",\"level\":3}"}));
    EXPECT_EQ(AnalyticsEvents::EventsBuffer().CurrentSize(), 0);
}

TEST_F(AnalyticsEventsTest, TheBufferKeepsTheFirstTen) {
    AddSender();
    // Twelve events go in and ten stay: levels 11 and 12 are dropped, not levels 1 and 2.
    for (int i = 1; i <= 12; ++i)
        AnalyticsEvents::PartPurchased(i);
    Ready();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent.front(), "part_purchased {\"sculpture\":\"Rings\",\"level\":1}");
    EXPECT_EQ(sent.back(), "part_purchased {\"sculpture\":\"Rings\",\"level\":10}");
}

TEST_F(AnalyticsEventsTest, ASenderStartingAfterReadinessFlushesAtOnce) {
    AnalyticsEvents::SculpturePurchased();
    // Just the flag is set and the event is not invoked, so the flush has to come from the sender
    // checking the flag as it starts.
    AdvertisementManager::IsInitialized = true;
    AddSender();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sculpture_purchased {\"sculpture\":\"Rings\"}"}));
}

TEST_F(AnalyticsEventsTest, TheSculptureIsNamedByTheLevelIndex) {
    AdvertisementManager::IsInitialized = true;
    AddSender();
    // Levels 0 and 1 have names; level 2 has none and falls back to the index as text.
    for (int level : {0, 1, 2}) {
        Saves::Level() = level;
        AnalyticsEvents::SculpturePurchased();
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"sculpture_purchased {\"sculpture\":\"Rings\"}",
                                                "sculpture_purchased {\"sculpture\":\"Medusa\"}",
                                                "sculpture_purchased {\"sculpture\":\"2\"}"}));
}

TEST_F(AnalyticsEventsTest, ADisabledSenderNoLongerWaitsForReadiness) {
    AnalyticsEvents* sender = AddSender();
    // Disabling comes before Ready, so the invocation does not reach the sender, and the raised
    // flag alone leaves IsReady false.
    sender->gameObject()->SetActive(false);
    AnalyticsEvents::PartPurchased(1);
    Ready();
    EXPECT_FALSE(AnalyticsEvents::IsReady());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsEventsTest, TheAdapterListensToTheHubUntilDestroyed) {
    engine::GameObject* adapter = engine::GameObject::Create("Pelo");
    adapter->AddComponent<Pelo_Analytics>();
    EXPECT_TRUE(Analytics::OnLevelStart.HasListeners());
    EXPECT_TRUE(Analytics::OnUpgrade.HasListeners());
    Analytics::OnUpgrade.Invoke(UpgradesWindow::UpgradeType::Income);
    engine::Destroy(adapter);
    Frames(1);
    EXPECT_FALSE(Analytics::OnLevelStart.HasListeners());
    EXPECT_TRUE(Sent().empty());
}

} // namespace
