// Stored files that are damaged, huge, of the wrong types, or damaged again: each is kept, the
// game starts, and the message stays one readable line.
#include "tests/reliability/SaveFixture.h"

#include "engine/files/TextExcerpt.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace engine;
using ::testing::HasSubstr;
using Tovalin::Saves::Saves;

namespace reliability {
namespace {

class BadStorage : public SaveFixture {};

TEST_F(BadStorage, EveryCorruptCopyIsKeptNumberedNeverReplaced) {
    struct File {
        std::string path;
        // Makes the game read the file again. Preferences have a direct call for that; the saves
        // are restarted first and then read through Datas().
        std::function<void()> load;
    } files[] = {{PlayerPrefs::FilePath(), [] { PlayerPrefs::Load(); }}, {Saves::FILE_PATH(), [this] {
                                                                              Restart();
                                                                              Saves::Datas();
                                                                          }}};
    for (const auto& file : files) {
        for (int i = 0; i < 3; ++i) {
            // The open brace at the end keeps the text from being valid JSON, and the number tells
            // the three copies apart. The first goes to ".corrupt", the next to ".corrupt.1" and
            // then ".corrupt.2", so no older copy is overwritten.
            ASSERT_TRUE(Files::WriteAllText(file.path, "damaged " + std::to_string(i) + " {"));
            file.load();
        }
        EXPECT_EQ(Read(file.path + ".corrupt"), "damaged 0 {");
        EXPECT_EQ(Read(file.path + ".corrupt.1"), "damaged 1 {");
        EXPECT_EQ(Read(file.path + ".corrupt.2"), "damaged 2 {");
        EXPECT_TRUE(LogContains(file.path + ".corrupt.2"));
    }
}

TEST_F(BadStorage, FilesTooLargeToBeOursAreKeptAside) {
    struct Case {
        std::string path;
        std::size_t limit;
    } cases[] = {{PlayerPrefs::FilePath(), PlayerPrefs::kMaxFileBytes},
                 {Saves::FILE_PATH(), Saves::kMaxDataFileBytes}};
    for (const auto& c : cases) {
        // Well-formed, only too large: one object, or one record a line.
        const bool prefs = c.path == PlayerPrefs::FilePath();
        // The padding alone is as long as the limit, so the quotes, key and braces push the file
        // ten bytes over it. The saves text grows by three bytes a line until it passes the limit.
        std::string text = prefs ? "{\"Pad\":\"" + std::string(c.limit, 'x') + "\"}" : std::string();
        while (!prefs && text.size() <= c.limit)
            text += "{}\n";
        ASSERT_TRUE(Files::WriteAllText(c.path, text));
        Restart();
        Scene({});
        EXPECT_EQ(Saves::Datas().size(), 2u) << "the game starts from defaults";
        // The key was well-formed, so its absence shows that nothing was taken from the oversized
        // file.
        EXPECT_FALSE(PlayerPrefs::HasKey("Pad"));
        // The kept copy has its full length; it is not cut at the limit.
        EXPECT_EQ(std::filesystem::file_size(c.path + ".corrupt"), text.size());
        EXPECT_TRUE(LogContains("more than " + std::to_string(c.limit) + " bytes"));
    }
}

TEST_F(BadStorage, AStoreOfManyKeysLoadsWholeInTheOrderWritten) {
    std::string text = "{";
    constexpr int kKeys = 100'000;
    for (int i = 0; i < kKeys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // "k5" appears a second time with a text value, which must replace the number 5.
    text += ",\"k5\":\"later\"}";
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(), text));
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("k0"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("k99999"), 99999);
    EXPECT_EQ(PlayerPrefs::GetString("k5"), "later") << "a repeated key: the later value holds";
    // Removing a key from the middle must not disturb the others: "k2" is still found, and the
    // written text runs from "k0" straight to "k2".
    PlayerPrefs::DeleteKey("k1");
    EXPECT_EQ(PlayerPrefs::GetInt("k2"), 2);
    EXPECT_THAT(PlayerPrefs::Serialized().substr(0, 24), ::testing::StartsWith(R"({"k0":0,"k2":2,"k3":3,)"));
    EXPECT_EQ(WarningCount(), 0);
}

TEST_F(BadStorage, WarningsQuoteStoredTextShortAndEscaped) {
    // An escape sequence that clears a terminal, followed by 100,000 letters: printed raw, it
    // would spoil the log and flood it.
    const std::string hostile = "\x1b[2J" + std::string(100'000, 'z');
    // The text is used both as a value of the wrong type and as a key. dump() escapes the control
    // byte, so the file itself is valid JSON.
    ASSERT_TRUE(Files::WriteAllText(PlayerPrefs::FilePath(),
                                    nlohmann::json({{"Coins", hostile}, {hostile, true}}).dump()));
    // Joined by hand, so the raw control byte lands inside a JSON string, where the format does
    // not allow it, and the record cannot be parsed.
    ASSERT_TRUE(Files::WriteAllText(Saves::FILE_PATH(), "{\"SculptureParts\":[\"" + hostile + "\"]}\n"));
    Restart();
    Scene({});
    EXPECT_EQ(Saves::CoinsList()[0], 0u);
    EXPECT_EQ(Saves::Datas()[0].SculptureParts, std::vector<int>{});
    ASSERT_GE(WarningCount(), 3);
    for (const auto& line : log) {
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 400);
        EXPECT_EQ(line.text.find('\x1b'), std::string::npos);
    }
}

TEST_F(BadStorage, TextThatIsNotUtf8IsStoredReplacedNotRefused) {
    // The byte ff is not valid anywhere in UTF-8, and c3 opens a two-byte character that never
    // ends. Both become the replacement character U+FFFD, stored as ef bf bd, in a value and in a
    // key alike.
    PlayerPrefs::SetString("Name", "bad \xff byte");
    PlayerPrefs::SetString("\xc3", "key");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "bad \xef\xbf\xbd byte");
    EXPECT_EQ(PlayerPrefs::GetString("\xef\xbf\xbd"), "key");
}

TEST_F(BadStorage, DeeplyNestedValuesAreNamedNotPrinted) {
    // 120,000 levels are deep enough to exhaust the stack of code that walks or prints the value
    // by recursion.
    const std::string deep = std::string(120'000, '[') + std::string(120'000, ']');
    ASSERT_TRUE(Files::WriteAllText(Saves::FILE_PATH(), "{\"SculptureParts\":[" + deep + "]}\n"));
    Scene({});
    EXPECT_EQ(Saves::Datas()[0].SculptureParts, std::vector<int>{});
    EXPECT_TRUE(LogContains("holds an array")) << (log.empty() ? "" : log[0].text);
}

// The limit counts characters, not bytes: three two-byte letters with a limit of 2 give two whole
// letters, and the dots come on top of the limit. Valid UTF-8 is left as it is, while control
// bytes, stray bytes and an encoded surrogate are shown as escapes.
TEST(TextExcerpt, ShortEscapedAndCutAtACharacter) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string shown;
    } cases[] = {
        {"plain words", 60, "plain words"},
        {std::string("a\0b", 3), 60, "a\\x00b"},
        {"tab\there\nnew\rcr\x7f", 60, "tab\\there\\nnew\\rcr\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac", 60, "caf\xc3\xa9 \xe2\x82\xac"},
        {"stray \xff\xc3 bytes", 60, "stray \\xff\\xc3 bytes"},
        {"\xed\xa0\x80 surrogate", 60, "\\xed\\xa0\\x80 surrogate"},
        {"abcdef", 3, "abc..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextExcerpt(c.text, c.max), c.shown);
}

} // namespace
} // namespace reliability
