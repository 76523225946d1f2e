#pragma once
// Internal: a list of every live object of one kind, in creation order, so that the renderer
// reads what it draws from here instead of scanning the scene. An object holds a LiveList
// member made with its own address: it is listed while it exists.
#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T> class LiveList {
public:
    explicit LiveList(T* self) : self_(self) { Items().push_back(self); }
    ~LiveList() { Items().erase(std::find(Items().begin(), Items().end(), self_)); }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }

private:
    T* self_;
};

} // namespace engine::detail
