/*
 * Pins down the order in which components are woken, started, updated, disabled and destroyed,
 * including across scene loads. Recorders write "label:Event" entries into the fixture's journal;
 * a test runs some frames, then takes the journal and compares it. Because taking also empties it,
 * each comparison covers only what happened since the last one. Further cases check when
 * references become empty and which objects a search by type finds.
 */
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineTest.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/runtime/Engine.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class Lifecycle : public EngineTest {
protected:
    Journal journal;
    // Fields set by a template builder must be visible in Awake: builders run before anything wakes.
    const Template* Pair() {
        // The builder captures the fixture and runs on each Instantiate, so the template may only
        // be used while this test is alive.
        return Templates::Register("Test/Pair", [this](GameObject& root) {
            AddRecorder(&root, "parent", journal);
            auto* child = GameObject::Create("child", root.transform());
            AddRecorder(child, "child", journal);
        });
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(Lifecycle, InstantiateWakesWholeHierarchyInsideTheCallThenStartsBeforeFirstUpdate) {
    GameObject* root = Instantiate(*Pair());
    ASSERT_NE(root, nullptr);
    // Each component gets Awake and OnEnable together before the next one's turn, parent first.
    // Start is absent because it waits for a frame.
    EXPECT_THAT(Take(), ElementsAre("parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"));
    Frames(1);
    // Each phase goes through the whole hierarchy before the next begins, so the child has started
    // before the parent's first Update.
    EXPECT_THAT(Take(), ElementsAre("parent:Start", "child:Start", "parent:Update", "child:Update",
                                    "parent:LateUpdate", "child:LateUpdate"));
}

TEST_F(Lifecycle, AwakeCanFindAnObjectBuiltInTheSameCallBeforeItsOwnAwake) {
    Recorder* found = nullptr;
    Templates::Register("Test/Finder", [&](GameObject& root) {
        auto* first = AddRecorder(&root, "first", journal);
        first->onAwake = [&](Recorder& self) {
            // The search also returns the component that is asking, so it has to be left out. At
            // this point "second" exists but has not had its own Awake.
            for (Recorder* r : FindObjectsOfType<Recorder>())
                if (r != &self)
                    found = r;
        };
        AddRecorder(GameObject::Create("second", root.transform()), "second", journal);
    });
    Instantiate(*Templates::Find("Test/Finder"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "second");
}

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto* spawner = AddRecorder(GameObject::Create("spawner"), "spawner", journal);
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // The exchange lets only the first Update spawn; without it a new object would appear in
        // each frame.
        if (!std::exchange(spawned, true))
            AddRecorder(GameObject::Create("late"), "late", journal);
    };
    Take();
    Frames(1);
    // The newcomer wakes inside the Update that creates it, but gets no Start, Update or
    // LateUpdate in this frame.
    EXPECT_THAT(Take(), ElementsAre("spawner:Start", "spawner:Update", "late:Awake", "late:OnEnable",
                                    "spawner:LateUpdate"));
    Frames(1);
    // The pending Start runs before any Update of the frame, even that of the older spawner.
    EXPECT_THAT(Take(), ElementsAre("late:Start", "spawner:Update", "late:Update", "spawner:LateUpdate",
                                    "late:LateUpdate"));
}

TEST_F(Lifecycle, InactiveHierarchyWakesOnFirstActivationAndDisabledComponentsWaitToStart) {
    GameObject* object = GameObject::Create("held");
    // Deactivated before the component is added; on an active object the Recorder would wake at
    // once.
    object->SetActive(false);
    Recorder* r = AddRecorder(object, "r", journal);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    object->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("r:Awake", "r:OnEnable"));
    // Disabled before any frame has run while it was active, so its Start is still owed when it is
    // enabled again.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("r:OnDisable"));
    r->SetEnabled(true);
    Frames(1);
    // OnEnable comes from the SetEnabled call itself; the delayed Start follows in the next frame.
    // There is no second Awake.
    EXPECT_THAT(Take(), ElementsAre("r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"));
}

struct DestroyCase {
    const char* name;
    float delay;
    int framesBeforeGone; // frames run after the Destroy call until the Ref is empty
};

class DestroyTiming : public Lifecycle, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTiming, ObjectStaysAliveUntilTheEndOfTheFrameThatIsDue) {
    const DestroyCase& c = GetParam();
    GameObject* root = Instantiate(*Pair());
    Frames(1);
    // The Ref is the test's way to see the object freed; the raw root pointer must not be used
    // after that.
    Ref<GameObject> ref(root);
    Destroy(root, c.delay);
    int frames = 0;
    // The cap turns an object that is never freed into a failed comparison instead of an endless
    // loop.
    while (ref && frames < 1000) {
        Frames(1, 0.1f);
        ++frames;
    }
    // With frames of 0.1 s, a delay of 0.25 is passed in the third frame (0.3). A delay of 0.2 is
    // reached exactly in the second, and reaching it counts as due. No delay means the end of the
    // first frame.
    EXPECT_EQ(frames, c.framesBeforeGone);
    auto j = Take();
    // The last frame before removal still updated the object, then it was torn down:
    // OnDisable for the whole hierarchy first, then OnDestroy.
    ASSERT_GE(j.size(), 4u);
    // Only the last four entries are compared, as the number of updates before them differs from
    // case to case.
    EXPECT_THAT(std::vector<std::string>(j.end() - 4, j.end()),
                ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
}

INSTANTIATE_TEST_SUITE_P(, DestroyTiming,
                         ::testing::Values(DestroyCase{"endOfFrame", 0.0f, 1},
                                           DestroyCase{"afterDelay", 0.25f, 3},
                                           DestroyCase{"delayExactlyTwoFrames", 0.2f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, DestroyInsideUpdateKeepsTheObjectUsableForTheRestOfTheFrame) {
    // Created before the killer, so the search for a single Recorder meets the victim first. That
    // is why finding it below proves a doomed object is still searchable.
    auto* victim = AddRecorder(GameObject::Create("victim"), "victim", journal);
    auto* killer = AddRecorder(GameObject::Create("killer"), "killer", journal);
    Ref<Recorder> victimRef(victim);
    killer->onUpdate = [&](Recorder&) {
        Destroy(victim->gameObject());
        EXPECT_TRUE(victimRef);
        EXPECT_TRUE(victim->gameObject()->isDestroying());
        EXPECT_EQ(FindObjectOfType<Recorder>(), victim) << "alive, and found, until the end of the frame";
        EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    };
    Frames(1);
    // The frame has ended, so the object is freed by now and victim is a dangling pointer; only
    // the Ref may be asked.
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(FindObjectOfType<Recorder>(), killer);
}

TEST_F(Lifecycle, AChildMovedOutOfADestroyedParentSurvivesAndCanBeDestroyedLater) {
    GameObject* root = Instantiate(*Pair());
    GameObject* child = root->transform()->GetChild(0)->gameObject();
    Ref<GameObject> childRef(child);
    Frames(1);
    Destroy(root);
    EXPECT_TRUE(child->isDestroying()) << "doomed with its parent while it is under it";
    // Being doomed follows from the current parent, so moving out before the frame ends lifts it.
    child->transform()->SetParent(nullptr);
    EXPECT_FALSE(child->isDestroying());
    Take();
    Frames(1);
    // The parent still gets its last Update and LateUpdate, and the teardown that follows touches
    // the parent alone.
    EXPECT_THAT(Take(), ElementsAre("parent:Update", "child:Update", "parent:LateUpdate", "child:LateUpdate",
                                    "parent:OnDisable", "parent:OnDestroy"));
    ASSERT_TRUE(childRef);
    EXPECT_EQ(FindObjectOfType<Recorder>()->label, "child");
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("child:Update", "child:LateUpdate"));
    Destroy(child);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_THAT(Take(),
                ElementsAre("child:Update", "child:LateUpdate", "child:OnDisable", "child:OnDestroy"));
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndReactivationEnablesWithoutSecondAwake) {
    GameObject* root = Instantiate(*Pair());
    Frames(1);
    Take();
    root->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("parent:OnDisable", "child:OnDisable"));
    // Only the root was switched off; the child counts as inactive because of its parent.
    EXPECT_FALSE(root->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    root->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("parent:OnEnable", "child:OnEnable"));
}

TEST_F(Lifecycle, SceneLoadDestroysSceneObjectsKeepsSurvivorAndWakesNewSceneBeforeAnyStart) {
    SceneManager::Register(0, "First", [&] { AddRecorder(GameObject::Create("old"), "old", journal); });
    SceneManager::Register(1, "Second", [&] {
        AddRecorder(GameObject::Create("a"), "a", journal);
        AddRecorder(GameObject::Create("b"), "b", journal);
    });
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    GameObject* keeper = GameObject::Create("keeper");
    AddRecorder(keeper, "keeper", journal);
    // Exempts the keeper from the destruction that loading "Second" brings; the loader gets no
    // such protection.
    DontDestroyOnLoad(keeper);
    Frames(1);
    Take();

    auto* loader = AddRecorder(GameObject::Create("loader"), "loader", journal);
    // Asked for in the middle of a frame, so the load must wait: the loader still has its
    // LateUpdate coming.
    loader->onUpdate = [](Recorder&) { SceneManager::LoadScene(1); };
    Frames(1);
    auto j = Take();
    // The load happens at the end of the frame: after this frame's steps.
    auto at = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(at("loader:LateUpdate"), at("old:OnDestroy"));
    // A missing entry is given the position j.size(), so this also fails if "old" was never
    // destroyed.
    EXPECT_LT(at("old:OnDestroy"), at("a:Awake"));
    // Comparing with the size only asks whether "b:OnEnable" is present at all.
    EXPECT_LT(at("b:OnEnable"), static_cast<long>(j.size()));
    EXPECT_EQ(std::count(j.begin(), j.end(), "keeper:OnDestroy"), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    // The loader was destroyed with its scene, so the pointer is cleared to keep it from being
    // used.
    loader = nullptr;
    Frames(1);
    j = Take();
    // Both new objects start before anything else is noted in the frame, including the surviving
    // keeper's Update.
    EXPECT_THAT(std::vector<std::string>(j.begin(), j.begin() + 2), ElementsAre("a:Start", "b:Start"));
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::Register(0, "Loading", [] {});
    SceneManager::Register(1, "Game", [&] { AddRecorder(GameObject::Create("g"), "g", journal); });
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load has no chance to activate the scene first.
    op->allowSceneActivation = false;
    Frames(120);
    // Loading stops at 0.9 however many frames pass, and the old scene stays active; the last
    // tenth stands for the activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // No scene is registered under 7, so there is no operation to return.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* off = GameObject::Create("off");
    auto* hidden = AddRecorder(off, "hidden", journal);
    off->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), hidden);
    auto* shown = AddRecorder(GameObject::Create("on"), "shown", journal);
    // The hidden Recorder is a Component too and is older, so this also shows that inactive
    // objects are passed over.
    EXPECT_EQ(FindObjectOfType<Component>(), shown) << "a base type matches derived components";
}

TEST_F(Lifecycle, RefEmptiesOnlyWhenTheObjectIsFreedAndSlotsAreNotConfused) {
    GameObject* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    // Frees the object within the call, so the Ref is empty without a frame having to end.
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    GameObject* b = GameObject::Create("b"); // likely reuses a's slot
    EXPECT_FALSE(ra) << "a new object in a reused slot is not the old one";
    EXPECT_TRUE(Ref<GameObject>(b));
    Ref<Component> none;
    EXPECT_FALSE(none);
}

TEST_F(Lifecycle, QuitAndPauseReachLiveComponents) {
    AddRecorder(GameObject::Create("r"), "r", journal);
    Take();
    Engine::PostPause(true);
    Frames(1);
    // PostPause only queues the change; the next frame delivers it before the component's first
    // Start.
    EXPECT_EQ(Take().front(), "r:Pause");
    Engine::Quit();
    // Quit, by contrast, notifies during the call, with no frame in between.
    EXPECT_THAT(Take(), ElementsAre("r:Quit"));
}

} // namespace
