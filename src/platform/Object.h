#pragma once
// Handles: every scene object and component is registered in one process-wide slot table. A Ref keeps
// the slot index and the generation it saw; when the target is destroyed the slot's generation moves
// on, so every Ref to it turns empty at once. Refs are plain values, cheap to copy and compare.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class Object;

namespace detail {
struct Slot {
    Object* object = nullptr; // not owning: the scene owns objects, the owning object owns components
    std::uint32_t generation = 1;
};
// Slot table shared by all scenes (objects kept across scene loads keep their handles).
class HandleTable {
public:
    static HandleTable& instance();
    constexpr HandleTable() = default;
    std::uint32_t add(Object* object, std::uint32_t& generation);
    void remove(std::uint32_t index);
    Object* lookup(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};
// Every Ref::get goes through the table: reached inline, and built before any other static object
// (constant-initialized) so that it outlives them all.
inline constinit HandleTable handleTable;
inline HandleTable& HandleTable::instance() {
    return handleTable;
}
[[noreturn]] void deadRefAccess(const char* typeName);
} // namespace detail

// Base of everything a Ref can point to. Not copyable: a copy would share the handle.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A handle that turns empty when its target is destroyed. `get()` gives a short-lived pointer (or
// nullptr); keep the Ref, never the pointer, across frames.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) {
        if (target) {
            index_ = target->handleIndex();
            generation_ = target->handleGeneration();
        }
    }
    Ref(const T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        Object* o = detail::HandleTable::instance().lookup(index_, generation_);
        if constexpr (std::is_same_v<T, Object>)
            return o;
        else
            return static_cast<T*>(o);
    }
    T* operator->() const {
        T* t = get();
        if (!t)
            detail::deadRefAccess(typeid(T).name());
        return t;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { index_ = 0, generation_ = 0; }
    // The same handle (the same target, or the same dead one), without looking either up.
    bool sameHandle(const Ref& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }

    // A dead Ref equals none, whatever it pointed to.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Cast to a derived type, empty when the target is not one.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace platform
