// The table behind every handle of the graphics layer (drawing objects, device contexts, icons, image
// lists). A handle encodes a slot and the slot's generation, so a handle whose object was deleted is
// recognised as stale even after its slot was reused. Lookups check the kind; nothing is dereferenced
// before the table vouched for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

enum class ObjectKind : std::uint8_t { Pen = 1, Brush, Font, Bitmap, Palette, DC, Icon, ImageList };

class Object {
public:
    explicit Object(ObjectKind kind) : m_kind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return m_kind; }

    // Stock objects are made by the layer once and survive every attempt to delete them.
    bool stock = false;
    // How many device-context states (current and saved) hold this object selected.
    int selections = 0;

private:
    ObjectKind m_kind;
};

class HandleTable {
public:
    static HandleTable& instance();

    // Takes ownership and returns the new handle value (never 0). Null (and the object destroyed) when
    // the table is full or memory runs out.
    void* add(std::unique_ptr<Object> object);

    // The live object of that handle, or null for null, stale, foreign or wrong-kind handles.
    Object* find(const void* handle) const;
    Object* find(const void* handle, ObjectKind kind) const;
    template <typename T> T* get(const void* handle) const { return static_cast<T*>(find(handle, T::kKind)); }

    // Destroys the object; false when the handle is not live.
    bool remove(const void* handle);

    std::size_t liveCount() const { return m_live; }

    static constexpr std::uint32_t kMaxSlots = 0xFFFF;

private:
    HandleTable() { m_slots.emplace_back(); } // slot 0 is never used, so no handle is 0
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 0;
    };
    bool decode(const void* handle, std::uint32_t& index) const;

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free; // reused oldest first, to keep stale handles stale for long
    std::size_t m_freeHead = 0;
    std::size_t m_live = 0;
};

template <typename T> T* lookup(const void* handle) {
    return HandleTable::instance().get<T>(handle);
}

} // namespace gdi
