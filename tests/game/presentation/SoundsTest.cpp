// The sound player and the game events that play it, on the real game scene: which event plays
// which clip, the coin tick held to one an interval, and the sound setting.
#include "tests/support/GameSceneTest.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/foundation/Saves.h"
#include "game/interface/Settings.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/Sounds.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Tovalin::Saves::Saves;

namespace {

// Needs no game scene: one object with an audio source and a two-clip list is enough.
class SoundPlayer : public testing_support::EngineTest {};

TEST_F(SoundPlayer, PlaysTheClipAtAnIndexOnceAndNothingPastTheList) {
    GameObject* object = GameObject::Create("Sounds");
    auto* source = object->AddComponent<AudioSource>();
    auto* sounds = object->AddComponent<Sounds>();
    sounds->_clips = {AudioClip::Tone("a", 440.0f, 0.1f), AudioClip::Tone("b", 880.0f, 0.1f)};

    sounds->PlaySound(1, 0.25f);
    ASSERT_EQ(source->voices().size(), 1u);
    EXPECT_EQ(source->voices()[0].clip, sounds->_clips[1]);
    EXPECT_FLOAT_EQ(source->voices()[0].volumeScale, 0.25f);
    EXPECT_TRUE(source->voices()[0].oneShot);
    // 2 is the first index past the two clips, 5 lies well past them and -1 below them.
    for (int index : {2, 5, -1})
        sounds->PlaySound(index, 1.0f);
    EXPECT_EQ(source->voices().size(), 1u) << "an index past the list plays nothing";
}

class GameSoundsTest : public testing_support::GameSceneTest {
protected:
    // The game on level 0 with plenty of coins, three level-1 parts, and income level `income`.
    void Start(int income, bool sound = true) {
        StartGame(SCULPTURE_SOURCE_CONTENT_DIR, [&] {
            Saves::TutorStep() = 3;
            Saves::SoundEnabled() = sound;
            // Enough coins that no purchase in these tests fails for lack of them.
            Saves::CoinsList()[0] = 1'000'000'000;
            auto& record = Saves::Datas()[0];
            // Three parts of one level are what a merge needs.
            record.SculptureParts = {1, 1, 1};
            record.Upgrades.Parts = 4;
            record.Upgrades.Income = income;
        });
        // Sounds started while the scene came up count as heard, so the first Played reports just
        // what the test caused.
        seen_ = LastVoice();
    }
    AudioSource* Source() const { return Sounds::Instance()->GetComponent<AudioSource>(); }
    std::uint64_t LastVoice() const {
        std::uint64_t last = 0;
        for (const AudioVoice& v : Source()->voices())
            last = std::max(last, v.id);
        // Keeps the mark from falling back when the list is empty or holds nothing but older
        // voices.
        return std::max(last, seen_);
    }
    // The clips started since the last call, by index.
    std::vector<int> Played(bool withCoins = false) {
        // Reading also moves the mark, so a second call straight after returns nothing. A clip
        // outside the list shows up as -1 instead of being dropped. Coin ticks are left out unless
        // asked for, since income can arrive during any wait and would upset the exact lists.
        std::vector<int> played;
        for (const AudioVoice& v : Source()->voices()) {
            if (v.id <= seen_)
                continue;
            const auto& clips = Sounds::Instance()->_clips;
            const auto at = std::find(clips.begin(), clips.end(), v.clip);
            const int index = at == clips.end() ? -1 : static_cast<int>(at - clips.begin());
            if (withCoins || index != Sounds::Coin)
                played.push_back(index);
        }
        seen_ = LastVoice();
        return played;
    }
    void Click(const std::string& name) {
        // Invokes the handler directly, without a pointer or a hit test, so a covered button would
        // still respond. A failed assertion leaves just this helper; the calling test goes on with
        // the failure recorded.
        for (Button* button : FindObjectsOfType<Button>())
            if (button->gameObject()->name == name) {
                ASSERT_TRUE(button->interactable) << name;
                button->onClick.Invoke();
                return;
            }
        FAIL() << "no active button " << name;
    }

    std::uint64_t seen_ = 0;
};

TEST_F(GameSoundsTest, EachEventPlaysItsOwnSound) {
    Start(10);
    Click("BuyParts");
    EXPECT_THAT(Played(), ElementsAre(Sounds::Purchase));
    // From income level 10 to 11, where the level-up clip takes the place of the purchase clip.
    // The next purchase, 11 to 12, is an ordinary one again.
    Click("BuyIncome");
    EXPECT_THAT(Played(), ElementsAre(Sounds::LevelUp)) << "income level 11 brings the next base";
    Click("BuyIncome");
    EXPECT_THAT(Played(), ElementsAre(Sounds::Purchase));
    Click("BuyMerge");
    EXPECT_THAT(Played(), ElementsAre(Sounds::Merge));
    Seconds(2.0f);
    // Throws away whatever sounded during the wait, so the next list holds the map purchase alone.
    Played();
    Click("NextMap");
    EXPECT_THAT(Played(), ElementsAre(Sounds::MapPurchase));
    EXPECT_EQ(Saves::Level(), 1);
    Seconds(1.0f);
    Click("PrevMap");
    EXPECT_THAT(Played(), IsEmpty()) << "going back to a bought map is no purchase";
}

TEST_F(GameSoundsTest, CoinTicksComeAtMostOnceAnIntervalAndNeverForASpend) {
    Start(1);
    // Read from the live component, so the test follows the interval when it is retuned.
    const float interval = FindObjectOfType<GameSounds>()->_coinInterval;
    ASSERT_GT(interval, 0.0f);
    Click("BuyParts");
    EXPECT_THAT(Played(true), ElementsAre(Sounds::Purchase)) << "coins spent make no tick";
    // Three saved parts, the one bought above and these four make the eight rings.
    for (int i = 0; i < 4; ++i)
        Click("BuyParts");
    Played(true);

    // Eight rings paying while the player taps: many payments a second, ticks spaced out.
    std::vector<double> ticks;
    int payments = 0;
    std::uint64_t coins = Saves::CoinsOnLevel();
    // Counts frames in which the coins rose, so several payments in one frame count as one and the
    // total is a lower bound. A tick is stamped with the time of the frame in which it is found,
    // which is why this has to run after every single frame.
    const auto look = [&] {
        if (Saves::CoinsOnLevel() > coins)
            ++payments;
        coins = Saves::CoinsOnLevel();
        for (int clip : Played(true))
            if (clip == Sounds::Coin)
                ticks.push_back(Time::UnscaledNow());
    };
    // 600 frames with an extra one at each of the 50 taps, so 650 in all.
    for (int frame = 0; frame < 600; ++frame) {
        // A tap takes two frames: each is looked at on its own.
        if (frame % 12 == 0) {
            Input::QueuePointerDown(SculptureScreenPoint());
            Input::QueuePointerUp(SculptureScreenPoint());
            Frames(1);
            look();
        }
        Frames(1);
        look();
    }
    ASSERT_FALSE(ticks.empty());
    // Without this the spacing check below could pass simply because payments were rare.
    EXPECT_GT(payments, static_cast<int>(ticks.size())) << "some payments were held back";
    // The small allowance covers rounding in the subtraction of two times.
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], interval - 1e-6) << "tick " << i;
}

TEST_F(GameSoundsTest, TheSoundSettingMutesThePlayer) {
    Start(1, false);
    // The saved setting has to reach the source at start, before anyone touches the switch.
    EXPECT_TRUE(Source()->mute);
    FindObjectOfType<Settings>()->SwitchSound();
    EXPECT_FALSE(Source()->mute);
    FindObjectOfType<Settings>()->SwitchSound();
    EXPECT_TRUE(Source()->mute);
}

} // namespace
