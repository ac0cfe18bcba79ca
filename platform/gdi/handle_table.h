#pragma once
// HandleTable<T>: the objects behind one kind of handle (brushes, device contexts),
// keyed by number. Handles are numbers that are never reused, like window handles, so a
// stale handle finds nothing.
#include <cstdint>
#include <map>
#include <utility>

template <class T>
struct HandleTable {
    std::map<uintptr_t, T> Items;
    uintptr_t NextId = 0x100;

    uintptr_t Add(T item) {
        Items.emplace(NextId, std::move(item));
        return NextId++;
    }
    T* Find(uintptr_t id) {
        auto it = Items.find(id);
        return it == Items.end() ? nullptr : &it->second;
    }
};

template <class H>
uintptr_t HandleId(H handle) {
    return reinterpret_cast<uintptr_t>(handle);
}
