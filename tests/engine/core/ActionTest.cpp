/*
 * Checks how an Action stores, calls and forgets its subscribers, whether they are named by target
 * and method, by a returned key or by an owning component. Listeners append their tag, a method
 * letter and the value to one shared list, so a single comparison shows both who was called and in
 * which order. Other cases change the Action during a call or destroy targets between calls.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace testing_support;
using ::testing::ElementsAre;

namespace {

struct Listener : Component {
    std::vector<std::string>* out = nullptr;
    std::string tag;
    void OnA(int v) { out->push_back(tag + "A" + std::to_string(v)); }
    void OnB(int v) { out->push_back(tag + "B" + std::to_string(v)); }
};

struct Plain {
    int hits = 0;
    void Hit(int) { ++hits; }
};

class Actions : public EngineTest {
protected:
    std::vector<std::string> out;
    Listener* Make(const std::string& tag) {
        auto* l = GameObject::Create(tag)->AddComponent<Listener>();
        l->out = &out;
        l->tag = tag;
        return l;
    }
};

TEST_F(Actions, TargetAndMethodIdentifyASubscriber) {
    Action<int> action;
    Listener* x = Make("x");
    Listener* y = Make("y");
    action.Add(x, &Listener::OnA);
    action.Add(x, &Listener::OnA); // twice added, called twice
    action.Add(x, &Listener::OnB);
    action.Add(y, &Listener::OnA);
    action.Remove(y, &Listener::OnB); // never added: harmless
    action.Remove(x, &Listener::OnA); // removes one of the two
    action.Invoke(1);
    // The order shows which duplicate went: removing the earlier one would give xB1, xA1, yA1.
    EXPECT_THAT(out, ElementsAre("xA1", "xB1", "yA1"));
    EXPECT_EQ(action.ListenerCount(), 3u);
}

TEST_F(Actions, DeadTargetsAreSkippedAndDropped) {
    Action<int> action;
    Listener* x = Make("x");
    Listener* y = Make("y");
    action.Add(x, &Listener::OnA);
    action.Add(y, &Listener::OnA);
    DestroyImmediate(x->gameObject());
    action.Invoke(2);
    EXPECT_THAT(out, ElementsAre("yA2"));
    EXPECT_EQ(action.ListenerCount(), 1u);
    DestroyImmediate(y->gameObject());
    // No Invoke runs after y is destroyed, so the query itself must disregard dead targets.
    EXPECT_FALSE(action.HasListeners());
}

TEST_F(Actions, InvocationCallsTheSnapshotTakenWhenItBegan) {
    Action<int> action;
    Listener* x = Make("x");
    Listener* y = Make("y");
    bool once = true;
    action.Add([&](int v) {
        out.push_back("lambda" + std::to_string(v));
        // The flag is cleared before the nested Invoke, which calls this same lambda again and
        // would otherwise recurse without end.
        if (std::exchange(once, false)) {
            action.Remove(y, &Listener::OnA); // still called this time
            action.Add(x, &Listener::OnB);    // first called next time
            action.Invoke(9);                 // nested invocation sees the changes
        }
    });
    action.Add(y, &Listener::OnA);
    action.Invoke(1);
    // The outer call holds the lambda and y. Its lambda swaps y for x's OnB and invokes 9, giving
    // lambda9 and xB9; only then does the outer call reach y with 1.
    EXPECT_THAT(out, ElementsAre("lambda1", "lambda9", "xB9", "yA1"));
    out.clear();
    action.Invoke(2);
    EXPECT_THAT(out, ElementsAre("lambda2", "xB2"));
}

TEST_F(Actions, LambdaKeysOwnersAndPlainTargets) {
    Action<int> action;
    int total = 0;
    auto key = action.Add([&](int v) { total += v; });
    Listener* owner = Make("owner");
    // The owner ties the lambda's life to a component. The factor 100 keeps the two lambdas apart
    // in the total: 1 + 100 = 101.
    action.Add(owner, [&](int v) { total += 100 * v; });
    Plain plain;
    action.Add(&plain, &Plain::Hit);
    action.Invoke(1);
    EXPECT_EQ(total, 101);
    action.Remove(key);
    DestroyImmediate(owner->gameObject());
    action.Invoke(1);
    // One lambda was removed by key and the other went with its owner, so the second Invoke adds
    // nothing and reaches only plain.
    EXPECT_EQ(total, 101);
    EXPECT_EQ(plain.hits, 2);
    action.Remove(&plain, &Plain::Hit);
    EXPECT_FALSE(action.HasListeners());
}

} // namespace
