#include "engine/core/SmallFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

using namespace engine;

namespace {

using Adder = SmallFunction<int(int, std::string&), 32>;

// Stored callables of every sort: plain bytes inline, inline with a capture that must be moved
// and destroyed properly, and too large for the buffer (on the heap), plain or not. `keep` is
// held by the captures that own something, so that its count shows every copy made and freed.
struct Case {
    const char* name;
    Adder (*make)(const std::shared_ptr<int>& keep);
    bool owns; // holds a reference to `keep`
};

Adder PlainInline(const std::shared_ptr<int>& keep) {
    int* base = keep.get();
    return [base](int n, std::string& log) {
        log += "plain";
        return *base + n;
    };
}

Adder OwningInline(const std::shared_ptr<int>& keep) {
    return [keep](int n, std::string& log) {
        log += "owning";
        return *keep + n;
    };
}

Adder PlainOnTheHeap(const std::shared_ptr<int>& keep) {
    std::array<int, 16> big{};
    big[15] = *keep;
    return [big](int n, std::string& log) {
        log += "big";
        return big[15] + n;
    };
}

Adder OwningOnTheHeap(const std::shared_ptr<int>& keep) {
    std::array<int, 16> big{};
    return [big, keep](int n, std::string& log) {
        log += "big owning";
        return big[0] + *keep + n;
    };
}

class StoredCallables : public ::testing::TestWithParam<Case> {};

TEST_P(StoredCallables, SurviveMovesAndAreFreedExactlyOnce) {
    const Case& c = GetParam();
    const auto keep = std::make_shared<int>(40);
    std::string log;
    {
        Adder first = c.make(keep);
        EXPECT_EQ(keep.use_count(), c.owns ? 2 : 1);
        Adder second = std::move(first); // moved into a new one
        EXPECT_FALSE(first);
        Adder third = c.make(keep);
        third = std::move(second); // moved over one that holds another callable, which goes
        EXPECT_FALSE(second);
        EXPECT_EQ(keep.use_count(), c.owns ? 2 : 1);
        ASSERT_TRUE(third);
        EXPECT_EQ(third(2, log), 42);
        EXPECT_FALSE(log.empty()); // the reference reached the callable, not a copy
        third = nullptr;
        EXPECT_FALSE(third);
        EXPECT_EQ(keep.use_count(), 1);
        third = c.make(keep);
    }
    EXPECT_EQ(keep.use_count(), 1); // the last one went with its holder
}

INSTANTIATE_TEST_SUITE_P(SmallFunction, StoredCallables,
                         ::testing::Values(Case{"PlainInline", PlainInline, false},
                                           Case{"OwningInline", OwningInline, true},
                                           Case{"PlainOnTheHeap", PlainOnTheHeap, false},
                                           Case{"OwningOnTheHeap", OwningOnTheHeap, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
