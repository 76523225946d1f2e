/*
 * Exercises two ways of reusing objects: ObjectPool components, which keep their resting copies as
 * children, and the global Pools, which keep them without a parent. The fixture registers a
 * template whose Steps component writes its lifecycle calls into the fixture's journal, and Take
 * empties that journal so that a check sees what the latest act caused. Destroy takes effect at
 * the end of the frame, so tests run Frames before they count what is left.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolMember.h"
#include "engine/pool/Pools.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Writes its lifecycle steps, and where its object stood when it was enabled.
struct Steps : Component {
    std::vector<std::string>* journal = nullptr;
    Vector3 enabledAt{-1};
    void Awake() override { journal->push_back("Awake"); }
    void OnEnable() override {
        journal->push_back("OnEnable");
        enabledAt = transform()->position();
    }
    void OnDisable() override { journal->push_back("OnDisable"); }
};

class Pooling : public EngineTest {
protected:
    std::vector<std::string> journal;
    const Template* part = nullptr;
    const Template* Part() {
        // Registered on first use and then kept for the rest of the test. The builder hands out a
        // pointer to this fixture's journal, so the copies must not outlive the fixture.
        if (!part)
            part = Templates::Register("Test/Part", [this](GameObject& root) {
                root.transform()->SetLocalPosition({0, 1, 0});
                root.transform()->SetLocalEulerAngles({0, 90, 0});
                // The pointer is filled in after AddComponent returns, which works because a part
                // built for a template does not wake yet; Awake would otherwise write through
                // null.
                root.AddComponent<Steps>()->journal = &journal;
            });
        return part;
    }
    // Built from a template, as content does, so that the settings are there when it wakes.
    ObjectPool* NewPool(int maxSize = 0, int preload = 0) {
        const Template* holder = Templates::Register("Test/Holder", [=, this](GameObject& root) {
            root.transform()->SetPosition({10, 0, 0});
            auto* pool = root.AddComponent<ObjectPool>();
            pool->objectTemplate = Part();
            // A maxSize of 0 means no limit: the tests that call NewPool without sizes still get
            // their copies.
            pool->maxSize = maxSize;
            pool->preload = preload;
        });
        return Instantiate(*holder)->GetComponent<ObjectPool>();
    }
    // Hands over the steps so far and leaves the journal empty, so the next check sees only what
    // came after.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(Pooling, ReuseWakesOnceAndEnablesAndDisablesEveryTime) {
    ObjectPool* pool = NewPool();
    GameObject* first = pool->Spawn();
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(Take(), ElementsAre("Awake", "OnEnable"));
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform()->parent(), pool->transform());
    // The pool stands at (10, 0, 0) and the template adds (0, 1, 0).
    EXPECT_EQ(first->GetComponent<Steps>()->enabledAt, Vector3(10, 1, 0)); // placed before it woke

    first->transform()->SetLocalPosition({5, 5, 5});
    // Moved and taken out from under the pool, to show that ownership does not hang on the parent
    // and that the old placement does not carry over to the next use.
    first->transform()->SetParent(nullptr);
    EXPECT_TRUE(pool->Despawn(first));
    EXPECT_THAT(Take(), ElementsAre("OnDisable"));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool->transform()); // kept under the pool
    EXPECT_EQ(pool->CountInactive(), 1);

    GameObject* again = pool->Spawn();
    EXPECT_EQ(again, first);
    EXPECT_THAT(Take(), ElementsAre("OnEnable"));
    EXPECT_EQ(again->transform()->localPosition(), Vector3(0, 1, 0)); // the template's placement again
    EXPECT_NEAR(again->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(pool->CountActive(), 1);
}

TEST_F(Pooling, GivingBackWhatIsNotOursOrIsAlreadyBackChangesNothing) {
    ObjectPool* pool = NewPool();
    ObjectPool* other = NewPool();
    GameObject* part = pool->Spawn();
    GameObject* stranger = GameObject::Create("stranger");
    EXPECT_FALSE(other->Despawn(part));
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_FALSE(pool->Despawn(nullptr));
    // Three refusals but two warnings; the second Despawn of the same part below adds none, so
    // giving back twice is quiet.
    EXPECT_EQ(WarningCount(), 2);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_TRUE(pool->Despawn(part));
    EXPECT_FALSE(pool->Despawn(part));
    EXPECT_EQ(WarningCount(), 2);
    EXPECT_EQ(pool->CountInactive(), 1);
}

TEST_F(Pooling, FullPoolSpawnsNothingUntilACopyIsDestroyedOrGivenBack) {
    ObjectPool* pool = NewPool(2);
    GameObject* a = pool->Spawn();
    GameObject* b = pool->Spawn();
    EXPECT_EQ(pool->Spawn(), nullptr);
    Destroy(a); // burst, not given back: it lives, and counts, to the frame's end
    EXPECT_EQ(pool->CountActive(), 2);
    EXPECT_EQ(pool->Spawn(), nullptr);
    Frames(1);
    // Only b is left, so there is room for one more, and c fills the pool again.
    EXPECT_EQ(pool->CountAll(), 1);
    GameObject* c = pool->Spawn();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool->Spawn(), nullptr);
    pool->Despawn(b);
    // The limit counts copies, not spawns: a full pool still hands out one that was given back.
    EXPECT_EQ(pool->Spawn(), b);
}

TEST_F(Pooling, ACopyDueToBeDestroyedIsNeverHandedOutButOneMovedOutOfADoomedParentIs) {
    ObjectPool* pool = NewPool();
    GameObject* doomed = pool->Spawn();
    GameObject* saved = pool->Spawn();
    GameObject* effect = GameObject::Create("effect");
    // Being a child of effect dooms saved too, though it is never itself passed to Destroy.
    saved->transform()->SetParent(effect->transform());
    pool->Despawn(doomed);
    Destroy(doomed);
    Destroy(effect);
    EXPECT_EQ(pool->CountInactive(), 1); // still there until the end of the frame
    GameObject* fresh = pool->Spawn();
    EXPECT_NE(fresh, doomed);
    saved->transform()->SetParent(pool->transform()); // rescued before the end of the frame
    EXPECT_TRUE(pool->Despawn(saved));
    Frames(1);
    EXPECT_EQ(pool->Spawn(), saved);
    EXPECT_EQ(pool->CountAll(), 2);
}

TEST_F(Pooling, PreloadedCopiesSleepUntilTheirFirstSpawn) {
    ObjectPool* pool = NewPool(0, 3);
    EXPECT_EQ(pool->CountInactive(), 3);
    // Preloading builds the copies without waking them, so Awake and OnEnable come together when a
    // copy is first spawned.
    EXPECT_TRUE(Take().empty());
    pool->Spawn();
    EXPECT_THAT(Take(), ElementsAre("Awake", "OnEnable"));
    EXPECT_EQ(pool->CountInactive(), 2);
}

TEST_F(Pooling, PoolWithoutATemplateSaysSo) {
    auto* pool = GameObject::Create("empty")->AddComponent<ObjectPool>();
    EXPECT_EQ(pool->Spawn(), nullptr);
    EXPECT_TRUE(LogContains("has no template"));
}

TEST_F(Pooling, GlobalPoolPlacesAtAPointWithoutParentAndReuses) {
    GameObject* window = GameObject::Create("window");
    const Quaternion turn = EulerToQuaternion({0, 0, 30});
    GameObject* label = Pools::Spawn(*Part(), {3, 4, 0}, turn);
    ASSERT_NE(label, nullptr);
    EXPECT_THAT(Take(), ElementsAre("Awake", "OnEnable"));
    EXPECT_EQ(label->transform()->parent(), nullptr);
    EXPECT_EQ(label->GetComponent<Steps>()->enabledAt, Vector3(3, 4, 0));
    EXPECT_TRUE(Pools::IsSpawned(label));

    label->transform()->SetParent(window->transform());
    EXPECT_TRUE(Pools::Despawn(label));
    EXPECT_FALSE(Pools::Despawn(label));
    EXPECT_THAT(Take(), ElementsAre("OnDisable"));
    EXPECT_EQ(label->transform()->parent(), nullptr); // it does not die with the window
    EXPECT_EQ(Pools::CountInactive(*Part()), 1);

    // No rotation is given, so the template's 90 degrees about y must return, not the 30 about z
    // from the last use.
    GameObject* again = Pools::Spawn(*Part(), {7, 0, 0});
    EXPECT_EQ(again, label);
    EXPECT_EQ(again->GetComponent<Steps>()->enabledAt, Vector3(7, 0, 0));
    EXPECT_NEAR(again->transform()->eulerAngles().y, 90.0f, 1e-3f); // the template's rotation
    EXPECT_THAT(Take(), ElementsAre("OnEnable"));
    // A reused copy can be given back again.
    EXPECT_TRUE(Pools::IsSpawned(again));
    EXPECT_TRUE(Pools::Despawn(again));
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(Pooling, GlobalPoolForgetsDestroyedCopiesAndForwardsToObjectPools) {
    GameObject* effect = Pools::Spawn(*Part(), {0, 0, 0});
    Pools::Despawn(effect);
    // Destroyed while resting in the pool, so the pool must drop it and build a new one for the
    // next spawn.
    Destroy(effect); // a scene change, say
    Frames(1);
    EXPECT_EQ(Pools::CountInactive(*Part()), 0);
    EXPECT_NE(Pools::Spawn(*Part(), {0, 0, 0}), nullptr);

    ObjectPool* pool = NewPool();
    GameObject* part = pool->Spawn();
    // The global call finds the ObjectPool that made the part and gives it back there, parent
    // included.
    EXPECT_TRUE(Pools::Despawn(part));
    EXPECT_EQ(pool->CountInactive(), 1);
    EXPECT_EQ(part->transform()->parent(), pool->transform());
}

} // namespace
