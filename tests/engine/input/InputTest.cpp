/*
 * Checks how queued pointer, touch and key events turn into the state that one frame sees. Events
 * are queued first and take effect when a frame runs, so each test queues, advances and then
 * reads. Down and up are edges that last a single frame, and a press and release queued together
 * are spread over two frames so that neither is lost.
 */
#include "tests/support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

using namespace engine;
using namespace testing_support;

namespace {

class InputFrames : public EngineTest {};

TEST_F(InputFrames, AQuickTapIsDownInOneFrameAndUpInTheNext) {
    Input::QueuePointerDown({10, 20});
    Input::QueuePointerUp({12, 21});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The position is that of the press, not of the release already waiting in the queue. The
    // release brings its own position one frame later.
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(12, 21, 0));
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputFrames, FirstTouchDrivesThePrimaryPointerAndTouchesHavePhases) {
    // Finger ids are free numbers, here 7 and 8, while GetTouch takes an index into the current
    // touches, so finger 7 is at index 0.
    Input::QueueTouch(7, TouchPhase::Began, {100, 100});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::QueueTouch(8, TouchPhase::Began, {300, 300});
    Input::QueueTouch(7, TouchPhase::Moved, {110, 105});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the last frame: (110, 105) minus (100, 100).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 105, 0)) << "the second finger does not move the pointer";
    // No event is queued for either finger, so the held one is reported as Stationary.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueTouch(7, TouchPhase::Ended, {110, 105});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays listed for one frame so that its end can be seen, then goes and leaves
    // finger 8 alone.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputFrames, KeysByNameAndEdges) {
    EXPECT_EQ(Input::KeyFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(Input::KeyFromName("Alpha1"), KeyCode::Alpha1);
    // An unknown name yields None instead of failing.
    EXPECT_EQ(Input::KeyFromName("NoSuchKey"), KeyCode::None);
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

} // namespace
