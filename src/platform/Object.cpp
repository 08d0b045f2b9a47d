/*
 * Gives each Object a slot in the handle table from construction to destruction, and changes the
 * slot's generation on release so that old handles to a reused slot no longer match.
 */
#include "platform/Object.h"

#include <cstdlib>
#include <spdlog/spdlog.h>

namespace platform {
namespace detail {

std::uint32_t HandleTable::add(Object* object, std::uint32_t& generation) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Slot 0 stays unused so that a zeroed Ref is always "none".
        if (slots_.empty())
            slots_.push_back(Slot{nullptr, 0});
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = object;
    generation = slots_[index].generation;
    return index;
}

// With slot 5 at generation 1, removal makes it 2: a Ref holding (5, 1) finds nothing, even once
// another object takes slot 5.
void HandleTable::remove(std::uint32_t index) {
    Slot& s = slots_[index];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) // never hand out generation 0 again
        s.generation = 1;
    free_.push_back(index);
}

void deadRefAccess(const char* typeName) {
    spdlog::critical("ENGINE: access through an empty reference to {}", typeName);
    std::abort();
}

} // namespace detail

Object::Object() {
    index_ = detail::HandleTable::instance().add(this, generation_);
}

// Derived destructors have run by now; during them a Ref still finds the object.
Object::~Object() {
    detail::HandleTable::instance().remove(index_);
}

} // namespace platform
