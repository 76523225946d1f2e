#pragma once
// The SDK's toolbox: platform tests, delayed actions, frame pacing, collection helpers and the
// SDK's own money text.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/foundation/EnumValues.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
}

namespace OrvikSDK::Internal::Tools {

// Pairs each element of a view with a running index; nothing is computed before it is read.
template <std::ranges::view V> class EnumerateView : public std::ranges::view_interface<EnumerateView<V>> {
public:
    struct Sentinel {
        std::ranges::sentinel_t<V> end;
    };
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = std::pair<std::ranges::range_reference_t<V>, int>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(std::ranges::iterator_t<V> it, int index) : it_(std::move(it)), index_(index) {}
        value_type operator*() const { return {*it_, index_}; }
        Iterator& operator++() {
            ++it_;
            ++index_;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const Iterator& i, const Sentinel& s) { return i.it_ == s.end; }

    private:
        std::ranges::iterator_t<V> it_{};
        int index_ = 0;
    };

    EnumerateView(V base, int start) : base_(std::move(base)), start_(start) {}
    Iterator begin() { return {std::ranges::begin(base_), start_}; }
    Sentinel end() { return {std::ranges::end(base_)}; }

private:
    V base_;
    int start_;
};

class HelperMethods {
public:
    // A phone build, or any build while a finger is on the screen.
    static bool IsMobile();

    // The screen position (pixels, origin top left) at which `_camera` sees the world point.
    static engine::Vector2 WorldToScreen(const engine::Vector3& point3D, const engine::Camera& _camera);
    // The world point `_camera` sees at the screen position, as far in front of the camera as
    // the camera is behind the plane z = 0 (minus its world z).
    static engine::Vector3 ScreenToWorld(const engine::Vector2& point2D, const engine::Camera& _camera);

    // Timed routines, to be started on a component; they stop with it.
    static engine::Routine WaitAndDo(float time, std::function<void()> action);
    static engine::Routine WaitUpdateAndDo(std::function<void()> action);

    // Frame pacing. Without a frame-rate target the platform chooses.
    static void SetVsync1();
    static void SetVsync2();
    static void SetVsync0_Default();
    static void SetFPS60();
    static void SetFPS120();

    // A money text with fixed separators ("," for decimals, " " between groups) and every digit
    // run in a monospace tag, so that digits keep their width while the amount changes:
    // 12345 is <mspace=0.6em>12</mspace>,<mspace=0.6em>3</mspace>K. Zero and negative amounts
    // are their plain digits.
    static std::string CurrencyFormat(std::int64_t num);
    // The same text without tags: 12345 is 12,3K.
    static std::string CurrencyFormatNoTag(std::int64_t num);

    // Every value of an enumeration that lists them in EnumValues, in declaration order.
    template <class T> static std::vector<T> GetValues() {
        const auto& values = EnumValues<T>::values;
        return std::vector<T>(std::begin(values), std::end(values));
    }

    // The elements in random order: each is given a fresh random 128-bit key and the
    // elements are sorted by it.
    template <std::ranges::input_range R> static auto Shuffle(R&& source) {
        using T = std::ranges::range_value_t<R>;
        struct Keyed {
            std::uint64_t high, low;
            T value;
        };
        std::vector<Keyed> keyed;
        for (auto&& element : source) {
            const std::uint64_t high = RandomBits64();
            keyed.push_back({high, RandomBits64(), element});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.high != b.high ? a.high < b.high : a.low < b.low;
        });
        std::vector<T> out;
        out.reserve(keyed.size());
        for (auto& k : keyed)
            out.push_back(std::move(k.value));
        return out;
    }
    // The first `count` elements of Shuffle(source): all of them when there are fewer.
    template <std::ranges::input_range R> static auto PickRandom(R&& source, std::size_t count) {
        auto shuffled = Shuffle(std::forward<R>(source));
        if (shuffled.size() > count)
            shuffled.erase(shuffled.begin() + static_cast<std::ptrdiff_t>(count), shuffled.end());
        return shuffled;
    }
    // One element at random. The source must not be empty (std::out_of_range otherwise).
    template <std::ranges::input_range R> static auto PickRandom(R&& source) {
        return PickRandom(std::forward<R>(source), 1).at(0);
    }

    // Each element with a running index from `start`, produced one pair per step:
    //   for (auto [item, index] : HelperMethods::Enumerate(names, 1)) ...
    template <std::ranges::viewable_range R> static auto Enumerate(R&& input, int start) {
        return EnumerateView(std::views::all(std::forward<R>(input)), start);
    }

private:
    static std::uint64_t RandomBits64();
};

} // namespace OrvikSDK::Internal::Tools
