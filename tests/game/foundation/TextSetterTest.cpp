/*
 * Checks the text a TextSetter writes into a label for numbers, strings, currency, percentages and
 * durations. The fixture puts a label and a setter on the same object, with brackets as prefix and
 * suffix so that their presence or absence shows in the expected strings. Number formats follow a
 * shared culture, which is fixed before a test and released after it.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/NumberCulture.h"
#include "game/foundation/TextSetter.h"

#include <functional>

using namespace engine;
using namespace std::chrono_literals;
using OrvikSDK::Internal::Tools::TextSetter;

namespace {

class TextSetting : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NumberCulture::SetCurrent(NumberCulture::Invariant());
        GameObject* object = GameObject::Create("Label");
        label = object->AddComponent<Text>();
        setter = object->AddComponent<TextSetter>();
        setter->_prefix = "[";
        setter->_suffix = "]";
    }
    void TearDown() override {
        // The culture is static state; left set, it would carry over into tests that run later in
        // the process.
        NumberCulture::SetCurrent(std::nullopt);
        EngineTest::TearDown();
    }
    Text* label = nullptr;
    TextSetter* setter = nullptr;
};

TEST_F(TextSetting, EachOperationReplacesTheWholeText) {
    struct Case {
        const char* what;
        std::function<void(TextSetter&)> set;
        const char* text;
    };
    // Percentages are rounded to whole numbers with ties going to the even neighbour: 0.125 is
    // 12.5 and gives 12, 0.375 is 37.5 and gives 38.
    const Case cases[] = {
        {"int", [](TextSetter& s) { s.Set(-42); }, "[-42]"},
        {"long", [](TextSetter& s) { s.Set(std::int64_t{9'000'000'000}); }, "[9000000000]"},
        {"text", [](TextSetter& s) { s.Set("ready"); }, "[ready]"},
        {"float as shown", [](TextSetter& s) { s.Set(0.7f, "0.#########"); }, "[0.7]"},
        {"double", [](TextSetter& s) { s.Set(1234.56, "#,0.0"); }, "[1,234.6]"},
        {"currency", [](TextSetter& s) { s.SetCurrency(12'345); },
         "[<mspace=0.6em>12</mspace>,<mspace=0.6em>3</mspace>K]"},
        {"no currency", [](TextSetter& s) { s.SetCurrency(-3); }, "[-3]"},
        {"half", [](TextSetter& s) { s.SetPercent(0.5f); }, "[50]"},
        {"whole", [](TextSetter& s) { s.SetPercent(1.0f); }, "[100]"},
        {"12.5 to even", [](TextSetter& s) { s.SetPercent(0.125f); }, "[12]"},
        {"37.5 to even", [](TextSetter& s) { s.SetPercent(0.375f); }, "[38]"},
        {"62.5 to even", [](TextSetter& s) { s.SetPercent(0.625f); }, "[62]"},
        {"13.5", [](TextSetter& s) { s.SetPercent(0.135f); }, "[14]"},
        {"nothing yet", [](TextSetter& s) { s.SetPercent(0.0f); }, "[0]"},
    };
    for (const auto& c : cases) {
        // Starting from a leftover text exposes an operation that appends or writes nothing.
        label->text = "old";
        c.set(*setter);
        EXPECT_EQ(label->text, c.text) << c.what;
    }
}

TEST_F(TextSetting, DurationsShowTheirTwoLargestPartsWithoutPrefixOrSuffix) {
    struct Case {
        std::chrono::duration<double> time;
        const char* text;
    };
    // Fractions of a second are cut, not rounded, and whole days are dropped: 26 h 3 min 4 s shows
    // as 2h 3m. After a larger part the next one is shown even when zero, as in 1m 0s.
    const Case cases[] = {
        {0s, "0s"},         {59s, "59s"},
        {59.9s, "59s"},     {60s, "1m 0s"},
        {61s, "1m 1s"},     {59min + 59s, "59m 59s"},
        {1h, "1h 0m"},      {24h + 2h + 3min + 4s, "2h 3m"},
        {24h + 30s, "30s"},
    };
    for (const auto& c : cases) {
        setter->Set(c.time);
        EXPECT_EQ(label->text, c.text) << c.time.count();
    }
}

TEST_F(TextSetting, WritesTheChosenLabelOrElseTheOneOnItsObject) {
    Text* other = GameObject::Create("Other")->AddComponent<Text>();
    // The setter's own object also has a label, which must stay untouched once another is chosen.
    setter->_textHolder = other;
    setter->Set("x");
    EXPECT_EQ(other->text, "[x]");
    EXPECT_EQ(label->text, "");
}

} // namespace
