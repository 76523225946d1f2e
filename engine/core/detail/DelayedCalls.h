#pragma once
// Internal: the timers behind Component::Invoke. Each component keeps the indices of its
// entries, and an entry stays with its component and key after it fires, so a call that
// re-arms itself every time allocates nothing and finds its entry without a search.
#include "engine/core/Ref.h"
#include "engine/core/SmallFunction.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

namespace engine::detail {

class DelayedCalls {
public:
    static DelayedCalls& Get();
    void Invoke(Component& owner, std::string_view key, double due, SmallFunction<void()> fn);
    void Cancel(Component& owner, std::string_view key);
    // Cancels and gives back every entry of the component (it is being destroyed).
    void Release(Component& owner);
    void CancelAll(Component& owner);
    bool IsPending(const Component& owner, std::string_view key) const;
    // Frame step 6, second half: runs due calls, earliest first.
    void RunDue(double now);
    void Clear();
    std::size_t PendingCount() const;

private:
    struct Entry {
        Ref<Component> owner;
        std::string key;
        double due = 0;
        std::uint64_t sequence = 0;
        SmallFunction<void()> fn;
        bool pending = false;
        bool used = false;
    };
    struct Due {
        std::uint32_t index;
        std::uint64_t sequence;
    };
    std::uint32_t Find(const Component& owner, std::string_view key) const; // 0: none
    void Free(std::uint32_t index);

    std::vector<Entry> entries_ = std::vector<Entry>(1); // entry 0 is never used
    std::vector<std::uint32_t> free_;
    std::vector<Due> due_;
    std::uint64_t sequence_ = 0;
    std::size_t pending_ = 0;
};

} // namespace engine::detail
