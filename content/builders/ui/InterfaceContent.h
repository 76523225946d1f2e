#pragma once
// The authored values of the game's interface (content/UI/GameInterface.json), read and
// checked once when the content is registered, so that a bad file stops start-up.
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

namespace content::ui {

inline constexpr const char* kGameInterfacePath = "UI/GameInterface";
inline constexpr const char* kIncomeLabelPath = "UI/IncomeLabel";
inline constexpr const char* kLevelUpLabelPath = "UI/LevelUpLabel";

struct FloatingLabelContent {
    float length = 0;                          // seconds of its animation
    float start = 0;                           // canvas units above its point at which it appears
    float rise = 0;                            // canvas units it climbs over that time
    engine::Ease climb = engine::Ease::Linear; // the climb's pace over that time
    float fadeFrom = 0;
    // Canvas units kept free between two chips; chip heights under the band's top at which a
    // chip starts at the highest, and over which it fades out as it rises to that edge.
    engine::Vector2 gap{0, 0};
    float clearance = 0, fadeRoom = 0;
    float fontSize = 0;
    engine::Color color;
    engine::Color chip;
    engine::Vector2 padding{0, 0};
};

struct InterfaceContent {
    std::string file;
    std::vector<std::string> moneySpritePaths; // content paths, one per level index
    std::vector<const engine::Sprite*> moneySprites;

    struct Texts {
        std::string upgradeParts, upgradeIncome, upgradeMerge;
        std::string badgeParts, badgeIncome, badgeMerge;
        std::string hintParts, hintAcceleration, hintMerge;
        std::string levelUp;
        std::string settingsTitle, sound, vibration, privacy;
        std::string switchOn, switchOff; // a switch's state, shown beside it
        std::string completeTitle, completeNext, failTitle, failRestart;
    } texts;

    float showLabelsDuration = 0;
    // Labels at their size in a band this tall (canvas units), smaller in a shorter one down to
    // the least scale.
    float labelsFullSizeBand = 0, labelsLeastScale = 0;
    float rewardDuration = 0, rewardHideDelay = 0, rewardShowDelay = 0;
    engine::Vector2 rewardSize{0, 0};
    float bounceLength = 0, bounceScale = 0;

    std::vector<engine::Vector2> xPositionCurve;
    FloatingLabelContent incomeLabel;
    FloatingLabelContent levelUpLabel;
    engine::Vector2 handSize{0, 0};

    struct Hud {
        float top = 0;
        engine::Vector2 moneySize, coinSize, incomeSize;
        float incomeFontSize = 0;
        engine::Vector2 settingsButtonSize, settingsPanelSize, settingsRowSize;
    } hud;

    struct Upgrades {
        engine::Vector2 cardSize, badgeSize, buyButtonSize;
        float bottomGap = 0;
        engine::Color badgeParts, badgeIncome, badgeMerge;
        // The glyph on each badge, in a colour that reads on it.
        engine::Color badgeInkParts, badgeInkIncome, badgeInkMerge;
    } upgrades;

    // The complete and fail windows' panel and button.
    engine::Vector2 modalSize, modalButtonSize;

    struct MapButtons {
        engine::Vector2 size, priceSize;
        float aboveCards = 0;
    } mapButtons;

    struct Hints {
        engine::Vector2 bubbleSize;
        engine::Vector2 handSize;
        float bob = 0, bobLength = 0, handAngle = 0;
        engine::Color bubbleColor;
    } hints;

    // The welcome-back window: its texts (the time away follows `away`; `twice` is the video
    // button's caption) and sizes.
    struct Welcome {
        std::string title, away, earned, collect, twice;
        engine::Vector2 panelSize, buttonSize, coinSize;
    } welcome;

    // The ripple where the sculpture is tapped: a disc and a ring of dots that grow from
    // `grow` [0] to [1] of `size` and fade over `length` seconds.
    struct TapRipple {
        float size = 0, length = 0, discOpacity = 0, dotSize = 0;
        int dots = 0;
        engine::Vector2 grow{0, 0};
        engine::Color color;
    } tapRipple;

    // The confetti: an effect file (content path) played in front of the camera.
    struct Confetti {
        std::string effect;
        float distance = 0;
    } confetti;
};

// Reads content/UI/GameInterface.json of the content folder in use and registers its sprites.
// Throws ContentError naming the file and field.
InterfaceContent ReadInterfaceContent(const std::string& folder);
// The content in use: set by Register, read by the builders.
const InterfaceContent& Content();
void SetContent(InterfaceContent content);

// Stops start-up when the coin icons do not cover every level.
void CheckCoversLevels(const InterfaceContent& content, std::size_t levelCount);

} // namespace content::ui
