// The window, its frame loop and life cycle, scripts and screenshots.
#include "engine/backend/Script.h"
#include "engine/backend/gles3/Screenshot.h"
#include "engine/backend/sdl/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/files/Files.h"
#include "engine/input/Input.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/backend/sdl/ScreenFixture.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <sstream>

using namespace engine;
using namespace testing_support;

namespace {

// Notes what the application tells it, and what the pointer does.
struct Listener : Component {
    // Borrowed from the fixture and used without a null check, so it has to be set before the
    // first notification or click arrives.
    std::vector<std::string>* journal = nullptr;
    // The default of -1 never matches, because updates starts at 0 and is raised before the
    // comparison.
    int quitAtFrame = -1;
    int updates = 0;
    float lastDelta = 0;
    void Update() override {
        // Counted before the quit check, so quitAtFrame = 3 quits during the third Update, not
        // after it.
        ++updates;
        lastDelta = Time::unscaledDeltaTime;
        if (Input::GetMouseButtonDown(0))
            journal->push_back("Down " + std::to_string(static_cast<int>(Input::mousePosition().x)) + "," +
                               std::to_string(static_cast<int>(Input::mousePosition().y)));
        if (updates == quitAtFrame)
            Application::Quit();
    }
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { journal->push_back(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { journal->push_back("Quit"); }
};

// Inside this namespace the fixture's name hides engine::Screen, which is why the tests spell out
// engine::Screen for the game's own screen size.
class Screen : public ScreenTest {
protected:
    // Tests call this after SetUp has already run its three settling frames, so the listener's
    // counters and journal start from zero.
    Listener* AddListener() {
        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->journal = &journal;
        return l;
    }
    std::vector<std::string> journal;
};

TEST_F(Screen, SoundOpensOnlyOnceTheFirstFrameIsOnScreen) {
    // The fixture opens its window with sound forced off, so this test closes it and calls Open
    // itself instead of going through OpenWith.
    screen.Close();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer be valid after setenv. From here on,
    // previous is only tested for null.
    const std::string saved = previous ? previous : "";
    // SDL's dummy driver needs no sound hardware. It has to be chosen before audio is opened,
    // which happens during the second Step below.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::ScreenOptions options;
    options.width = 180;
    options.height = 320;
    options.sound = true;
    std::string error;
    ASSERT_TRUE(screen.Open(options, error)) << error;
    EXPECT_EQ(screen.audio(), nullptr);
    screen.Step(1.0f / 60.0f, false);
    EXPECT_EQ(screen.audio(), nullptr) << "the first frame goes out before devices are looked for";
    screen.Step(1.0f / 60.0f, false);
    ASSERT_NE(screen.audio(), nullptr);
    EXPECT_TRUE(screen.audio()->isOpen());
    screen.Close();
    // A variable that was not set before is removed rather than left as an empty string, so later
    // tests see the same environment.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(Screen, OpensAnOpenGlEs3ContextAndTheGameScreenIsTheDrawable) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    EXPECT_GT(screen.drawableWidth(), 0);
    EXPECT_EQ(engine::Screen::width, screen.drawableWidth());
    EXPECT_EQ(engine::Screen::height, screen.drawableHeight());
    EXPECT_GT(engine::Screen::height, engine::Screen::width) << "portrait";
}

TEST_F(Screen, EachStepRunsTheEngineFrameAndDrawsTheBackdrop) {
    auto* listener = AddListener();
    const auto before = Time::frameCount;
    // The step length is passed in, not measured, so the listener must see exactly 0.25 whatever
    // the machine's speed.
    screen.Step(0.25f, false);
    EXPECT_EQ(Time::frameCount, before + 1);
    EXPECT_EQ(listener->updates, 1);
    EXPECT_FLOAT_EQ(listener->lastDelta, 0.25f);

    auto* renderer = screen.renderer();
    ASSERT_NE(renderer, nullptr);
    renderer->backdropTop = Color(0.9f, 0.2f, 0.1f);
    renderer->backdropBottom = Color(0.1f, 0.3f, 0.8f);
    // The colours were changed after the Step, so another Draw is needed before they can show up
    // in the pixels.
    screen.Draw();
    const auto pixels = Pixels();
    // Row 0 is the top of the picture: the top colour is expected there and the bottom colour in
    // the last row.
    EXPECT_TRUE(Near(PixelAt(pixels, 0, 0), Bytes(renderer->backdropTop), 3));
    EXPECT_TRUE(Near(PixelAt(pixels, 0, screen.drawableHeight() - 1), Bytes(renderer->backdropBottom), 3));
    const auto middle = PixelAt(pixels, 5, screen.drawableHeight() / 2);
    // Red runs from about 230 at the top to about 26 at the bottom, so halfway is near 128. The
    // wide bounds accept any reasonable blend but reject either end colour.
    EXPECT_TRUE(middle[0] < 200 && middle[0] > 60) << "the middle blends both colours: " << middle[0];
}

TEST_F(Screen, MinimisingPausesAtOnceAndRestoringResumesInTheNextFrame) {
    AddListener();
    screen.Step(1.0f / 60.0f, true);
    // Whatever the frame before noted is dropped, so the indexes below count from the pushed
    // events.
    journal.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    screen.Step(1.0f / 60.0f, true);
    // Only the first two entries are fixed. A size check that stops the test comes first, because
    // indexing a shorter journal would be out of range.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "Blur");
    EXPECT_EQ(journal[1], "Pause");
    EXPECT_TRUE(Application::isPaused);

    journal.clear();
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    screen.Step(1.0f / 60.0f, true);
    // The whole journal is compared, so both notifications must come in this order, within one
    // step, and with nothing else beside them.
    EXPECT_EQ(journal, (std::vector<std::string>{"Resume", "Focus"}));
    EXPECT_FALSE(Application::isPaused);
}

TEST_F(Screen, ThePointerReachesTheGameInWindowPixels) {
    AddListener();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // The event carries the window's own ID, as a real click in it would.
    e.button.windowID = SDL_GetWindowID(screen.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 40;
    SDL_PushEvent(&e);
    screen.Step(1.0f / 60.0f, true);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(screen.window(), &ww, &wh);
    // Events are in window units but the game sees drawable pixels. In a 180 wide window with a
    // 360 wide drawable, 30 becomes 60. Multiplying before dividing keeps the integer division
    // from losing the ratio, and y is scaled without being flipped.
    const int x = 30 * screen.drawableWidth() / ww, y = 40 * screen.drawableHeight() / wh;
    EXPECT_EQ(journal, (std::vector<std::string>{"Down " + std::to_string(x) + "," + std::to_string(y)}));
}

TEST_F(Screen, ClosingTheWindowQuitsWithTheQuitNotificationsAndStatusZero) {
    AddListener();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before the loop starts, so that RunInteractive finds a reason to end; nothing else in
    // this test would stop it.
    SDL_PushEvent(&quit);
    EXPECT_EQ(screen.RunInteractive(), 0);
    EXPECT_TRUE(screen.closeRequested());
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "Quit");
}

TEST_F(Screen, TheGameQuittingEndsTheRealTimeLoop) {
    auto* listener = AddListener();
    listener->quitAtFrame = 3;
    EXPECT_EQ(screen.RunInteractive(), 0);
    // Exactly three updates: the frame that asks to quit is finished, and no further one begins.
    EXPECT_EQ(listener->updates, 3);
    EXPECT_EQ(journal.back(), "Quit");
    EXPECT_GT(listener->lastDelta, 0.0f) << "frames last real time";
}

TEST_F(Screen, AScriptWritesScreenshotsOfTheFrame) {
    AddListener();
    const std::string shot = Files::Join(TempDir(), "a.png");
    const auto parsed = ParseScript("frames 2\nscreenshot " + shot + "\nframes 1\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, err;
    EXPECT_EQ(screen.RunScript(parsed.commands, out, err), 0) << err.str();
    EXPECT_EQ(journal.back(), "Quit");

    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    std::string error;
    ASSERT_TRUE(ReadImage(shot, w, h, rgba, error)) << error;
    EXPECT_EQ(w, screen.drawableWidth());
    EXPECT_EQ(h, screen.drawableHeight());
    EXPECT_TRUE(Near({rgba[0], rgba[1], rgba[2]}, Bytes(screen.renderer()->backdropTop), 3));
}

TEST_F(Screen, AScreenshotThatCannotBeWrittenStopsTheScriptWithStatusTwo) {
    // An ordinary file stands where the path needs a folder, so the write fails whatever
    // permissions the test runs with.
    const std::string blocker = Files::Join(TempDir(), "file");
    ASSERT_TRUE(Files::WriteAllText(blocker, "not a folder"));
    // The dump is there to be skipped: had the script gone on, it would have written to out.
    const auto parsed = ParseScript("screenshot " + blocker + "/a.png\ndump\n");
    ASSERT_TRUE(parsed.ok());
    std::ostringstream out, err;
    EXPECT_EQ(screen.RunScript(parsed.commands, out, err), 2);
    EXPECT_NE(err.str().find(blocker + "/a.png"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty()) << "nothing after the failed command runs";
    // The failed attempt must not replace or alter the file in the way; a missing file reads as ""
    // and fails too.
    EXPECT_EQ(Files::ReadAllText(blocker).value_or(""), "not a folder");
}

TEST_F(Screen, ClosingTheWindowEndsAScript) {
    AddListener();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Far more frames than the test could want to wait for, so it is the queued quit that ends the
    // script. The dump is then skipped, but the status stays 0, unlike after a failed command.
    const auto parsed = ParseScript("frames 100000\ndump\n");
    std::ostringstream out, err;
    EXPECT_EQ(screen.RunScript(parsed.commands, out, err), 0);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(journal.back(), "Quit");
}

class ClearOnlyScreen : public ScreenTest {
protected:
    // Replaces the base SetUp instead of calling it, since that would already open a window with
    // the default options. OpenWith still does the engine's set-up.
    void SetUp() override {
        sdl::ScreenOptions options;
        options.clearOnly = true;
        OpenWith(options);
    }
};

TEST_F(ClearOnlyScreen, OnlyClearsAndRunsNoEngineFrame) {
    EXPECT_EQ(screen.renderer(), nullptr);
    const auto before = Time::frameCount;
    screen.Step(1.0f / 60.0f, false);
    EXPECT_EQ(Time::frameCount, before);
    screen.Draw();
    // PixelAt answers -1 for a position outside the data, so missing pixels cannot pass for black.
    EXPECT_EQ(PixelAt(Pixels(), 3, 3), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
