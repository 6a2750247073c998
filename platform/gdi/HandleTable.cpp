#include "gdi/HandleTable.h"

#include <new>

namespace gdi {
namespace {

// Handle value: generation in bits 16..30, slot in bits 0..15. Generations run 1..0x7FFF.
constexpr std::uint32_t kGenerationMask = 0x7FFF;

std::uintptr_t encode(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << 16) | index;
}

} // namespace

HandleTable& HandleTable::instance() {
    // Never destroyed: objects that look handles up in their destructors must find the table even
    // during the process's exit.
    static HandleTable* table = new HandleTable;
    return *table;
}

void* HandleTable::add(std::unique_ptr<Object> object) {
    if (!object)
        return nullptr;
    std::uint32_t index = 0;
    if (m_freeHead < m_free.size()) {
        index = m_free[m_freeHead++];
        if (m_freeHead > 4096 && m_freeHead * 2 > m_free.size()) {
            m_free.erase(m_free.begin(), m_free.begin() + static_cast<std::ptrdiff_t>(m_freeHead));
            m_freeHead = 0;
        }
    } else {
        if (m_slots.size() > kMaxSlots)
            return nullptr;
        index = static_cast<std::uint32_t>(m_slots.size());
        try {
            m_slots.emplace_back();
        } catch (const std::bad_alloc&) {
            return nullptr; // no room for the slot: the object goes
        }
    }
    Slot& slot = m_slots[index];
    slot.generation = (slot.generation % kGenerationMask) + 1;
    slot.object = std::move(object);
    ++m_live;
    return reinterpret_cast<void*>(encode(index, slot.generation));
}

bool HandleTable::decode(const void* handle, std::uint32_t& index) const {
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value == 0 || (value >> 31) != 0)
        return false;
    index = static_cast<std::uint32_t>(value & 0xFFFF);
    const auto generation = static_cast<std::uint32_t>(value >> 16);
    return index != 0 && index < m_slots.size() && m_slots[index].object &&
           m_slots[index].generation == generation;
}

Object* HandleTable::find(const void* handle) const {
    std::uint32_t index = 0;
    return decode(handle, index) ? m_slots[index].object.get() : nullptr;
}

Object* HandleTable::find(const void* handle, ObjectKind kind) const {
    Object* object = find(handle);
    return object && object->kind() == kind ? object : nullptr;
}

bool HandleTable::remove(const void* handle) {
    std::uint32_t index = 0;
    if (!decode(handle, index))
        return false;
    // Destroy after unlinking, so a destructor that looks handles up sees this one as gone.
    std::unique_ptr<Object> doomed = std::move(m_slots[index].object);
    try {
        m_free.push_back(index);
    } catch (const std::bad_alloc&) {
        // No room to note the slot as free: it is not used again.
    }
    --m_live;
    doomed.reset();
    return true;
}

} // namespace gdi
