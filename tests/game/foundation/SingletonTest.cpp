/*
 * Pins down how the two single-instance bases answer when asked for their current object. The
 * typed suite runs the same scenarios against both: nothing created yet, a request before the
 * service has started, a newer object replacing an older one, destruction and deactivation. The
 * remaining tests cover the stored slot of SingleReference, which can be written, read without a
 * search, or shared by derived types.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/foundation/SingleReference.h"
#include "game/foundation/Singleton.h"

using namespace engine;

namespace {

struct Referenced : ORVIK::Common::SingleReference<Referenced> {};
struct Single : Singleton<Single> {};

// Asks for the service from its own creation step, before the service's creation step runs.
template <class T> struct EarlyAsker : Component {
    T* seen = nullptr;
    void Awake() override { seen = T::Instance(); }
};

template <class T> class SceneSingleton : public testing_support::EngineTest {
protected:
    static T* Make(const char* name) { return GameObject::Create(name)->AddComponent<T>(); }
};
using Bases = ::testing::Types<Referenced, Single>;
TYPED_TEST_SUITE(SceneSingleton, Bases);

TYPED_TEST(SceneSingleton, EmptyUntilAnObjectExists) {
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    // The base class depends on the type parameter, so its members have to be reached through
    // this->.
    TypeParam* service = this->Make("service");
    EXPECT_EQ(TypeParam::Instance(), service);
}

TYPED_TEST(SceneSingleton, FoundBySearchBeforeItsOwnCreationStep) {
    // The asker is created first, so its Awake runs while the service has not had its own. A slot
    // filled in the service's Awake would still be empty then, and the answer has to come from a
    // search.
    Templates::Register("Test/AskerFirst", [](GameObject& root) {
        GameObject::Create("asker", root.transform())->AddComponent<EarlyAsker<TypeParam>>();
        GameObject::Create("service", root.transform())->AddComponent<TypeParam>();
    });
    GameObject* root = Instantiate(*Templates::Find("Test/AskerFirst"));
    auto* asker = root->GetComponentInChildren<EarlyAsker<TypeParam>>();
    auto* service = root->GetComponentInChildren<TypeParam>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(asker->seen, service);
}

TYPED_TEST(SceneSingleton, LaterObjectWinsWhileTheEarlierLives) {
    TypeParam* first = this->Make("first");
    TypeParam* second = this->Make("second");
    EXPECT_EQ(TypeParam::Instance(), second);
    EXPECT_NE(first, second);
}

TYPED_TEST(SceneSingleton, AfterDestructionAnotherLiveObjectOrNothing) {
    TypeParam* first = this->Make("first");
    TypeParam* second = this->Make("second");
    ASSERT_EQ(TypeParam::Instance(), second);
    Destroy(second->gameObject());
    EXPECT_EQ(TypeParam::Instance(), second) << "still alive until the end of the frame";
    // Destroy takes effect at the end of the frame, so one frame must pass before the older object
    // is returned.
    this->Frames(1);
    EXPECT_EQ(TypeParam::Instance(), first);
    Destroy(first->gameObject());
    this->Frames(1);
    EXPECT_EQ(TypeParam::Instance(), nullptr);
}

TYPED_TEST(SceneSingleton, SearchSkipsInactiveObjects) {
    // The hidden object is created first so that the shown one takes over; once that is gone, a
    // search is the way left to find the hidden one.
    TypeParam* hidden = this->Make("hidden");
    hidden->gameObject()->SetActive(false);
    TypeParam* shown = this->Make("shown");
    Destroy(shown->gameObject());
    this->Frames(1);
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(TypeParam::Instance(), hidden);
}

// A variant fills its base's slot, so the base's Instance is whichever variant came last.
struct Sculptor : ORVIK::Common::SingleReference<Sculptor> {};
struct RingSculptor : Sculptor {};
struct TentacleSculptor : Sculptor {};

class SingleReferenceSlot : public testing_support::EngineTest {};

TEST_F(SingleReferenceSlot, TryGetInstanceReadsTheSlotOnlyAndNeverSearches) {
    Referenced* out = nullptr;
    EXPECT_FALSE(Referenced::TryGetInstance(out));

    Referenced* service = GameObject::Create("service")->AddComponent<Referenced>();
    Referenced::Instance(nullptr); // the write stores anything, unchecked
    EXPECT_FALSE(Referenced::TryGetInstance(out)) << "an empty slot, although an object exists";
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Referenced::Instance(), service) << "the read searches and fills the slot";
    EXPECT_TRUE(Referenced::TryGetInstance(out));
    EXPECT_EQ(out, service);

    DestroyImmediate(service->gameObject());
    // A stale pointer is put in first, so the null check below proves that a failed call clears
    // it.
    out = service;
    EXPECT_FALSE(Referenced::TryGetInstance(out)) << "a dead object counts as absent";
    EXPECT_EQ(out, nullptr);
}

TEST_F(SingleReferenceSlot, BelongsToTheTypeArgument) {
    // Both variants inherit SingleReference<Sculptor>, so they share one slot; neither has one of
    // its own.
    auto* rings = GameObject::Create("rings")->AddComponent<RingSculptor>();
    EXPECT_EQ(Sculptor::Instance(), rings);
    auto* tentacles = GameObject::Create("tentacles")->AddComponent<TentacleSculptor>();
    EXPECT_EQ(Sculptor::Instance(), tentacles);
}

} // namespace
