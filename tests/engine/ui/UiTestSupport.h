#pragma once
// A screen-space canvas and helpers to build interface objects and press on them.
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
    }

    // An element anchored at its parent's top-left corner, its own top-left at `at`.
    engine::RectTransform* Box(const char* name, engine::Rect at, engine::Transform* parent = nullptr) {
        auto* o = engine::GameObject::CreateWith<engine::RectTransform>(
            name, parent ? parent : canvasObject->transform());
        auto* r = o->transformAs<engine::RectTransform>();
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(at.size());
        r->SetAnchoredPosition(at.min());
        return r;
    }
    engine::Image* Panel(const char* name, engine::Rect at, engine::Transform* parent = nullptr) {
        return Box(name, at, parent)->gameObject()->AddComponent<engine::Image>();
    }

    // A tap as a finger makes it: down one frame, up the next.
    void Tap(engine::Vector2 p) {
        engine::Input::QueuePointerDown(p);
        engine::Input::QueuePointerUp(p);
        Frames(2);
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace ui_test
