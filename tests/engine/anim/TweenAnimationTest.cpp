/*
 * Tests tweens that are authored as data on a component and run by it. Entries marked to play
 * automatically start with the object, and the others wait until RestartById is called with their
 * id, which may be shared by several entries. The tests follow the transform and the material from
 * frame to frame, and check that the tweens end along with their component.
 */
#include "tests/support/EngineTest.h"

#include "engine/anim/TweenAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;

namespace {

class AuthoredTweens : public EngineTest {
protected:
    // A part whose template authors a bounce (restarted on demand), a slide that plays at once,
    // and a tint.
    GameObject* Spawn() {
        const Template* t = Templates::Register("Test/Authored", [](GameObject& root) {
            root.AddComponent<MeshRenderer>(std::vector{Material::Create("m", Color::white())});
            auto* anim = root.AddComponent<TweenAnimation>();
            TweenAnimation::Entry bounce;
            bounce.id = "mergeBounce";
            bounce.type = TweenAnimation::Type::PunchScale;
            bounce.endValue = Vector3(0.5f);
            bounce.duration = 0.5f;
            bounce.vibrato = 2;
            bounce.autoPlay = false;
            // The slide keeps the default for playing automatically and for its duration, and the
            // tests count on that being one second: 2 units in 60 frames.
            TweenAnimation::Entry slide;
            slide.id = "slide";
            slide.type = TweenAnimation::Type::LocalMove;
            slide.endValue = {0, 2, 0};
            slide.relative = true;
            slide.ease = Ease::Linear;
            TweenAnimation::Entry tint;
            // Deliberately the same id as the bounce, so one restart sets off both and returns 2.
            tint.id = "mergeBounce";
            tint.type = TweenAnimation::Type::Color;
            tint.endColor = Color(1, 0, 0, 1);
            tint.duration = 0.5f;
            tint.autoPlay = false;
            anim->entries = {bounce, slide, tint};
        });
        return Instantiate(*t);
    }
};

TEST_F(AuthoredTweens, AutoPlayEntriesRunFromStartAndOthersWaitForTheirId) {
    GameObject* part = Spawn();
    auto* anim = part->GetComponent<TweenAnimation>();
    Material* material = part->GetComponent<MeshRenderer>()->material();
    // About half of the slide, so y is near 1; the tolerance of 0.05 covers one frame of movement,
    // roughly 0.033.
    Frames(31);
    EXPECT_NEAR(part->transform()->localPosition().y, 1.0f, 0.05f);
    EXPECT_EQ(part->transform()->localScale(), Vector3(1));
    EXPECT_EQ(material->color, Color::white());

    EXPECT_EQ(anim->RestartById("mergeBounce"), 2);
    // A third of the way through the 30 frames of the bounce and the tint.
    Frames(10);
    EXPECT_NE(part->transform()->localScale(), Vector3(1));
    EXPECT_LT(material->color.g, 1.0f);
    // Both have ended by now. A punch returns to the scale it started from, while the tint stays
    // at its end colour.
    Frames(30);
    EXPECT_EQ(part->transform()->localScale(), Vector3(1));
    EXPECT_EQ(material->color, Color(1, 0, 0, 1));
    EXPECT_EQ(anim->RestartById("nothing"), 0);
}

TEST_F(AuthoredTweens, RestartReplaysFromTheFirstStartEvenAfterCompleting) {
    GameObject* part = Spawn();
    auto* anim = part->GetComponent<TweenAnimation>();
    Frames(70); // the slide has completed: from y 0 to 2
    EXPECT_EQ(part->transform()->localPosition().y, 2.0f);
    EXPECT_EQ(anim->RestartById("slide"), 1);
    // The restart puts the object back at once, before any frame runs.
    EXPECT_EQ(part->transform()->localPosition().y, 0.0f);
    Frames(61);
    EXPECT_EQ(part->transform()->localPosition().y, 2.0f); // not 4: relative to the first start
}

TEST_F(AuthoredTweens, TweensDieWithTheComponent) {
    GameObject* part = Spawn();
    auto* anim = part->GetComponent<TweenAnimation>();
    anim->RestartById("mergeBounce");
    Frames(2);
    // The slide that started by itself and the two entries just restarted.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    Destroy(part);
    // Destroying the object must also end tweens that are still running, since they would
    // otherwise go on writing to a transform and a material that are gone.
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

} // namespace
