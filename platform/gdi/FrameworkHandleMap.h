// The map behind the framework's FromHandle, for device contexts and drawing objects alike: the
// wrappers that owners attached to their handles (permanent) and those FromHandle made for other
// handles (temporary). A temporary wrapper never deletes the handle it wraps; it gives way to an owner
// that attaches the handle, and goes when the handle dies or DeleteTempMap runs.
#pragma once

#include <memory>
#include <unordered_map>

namespace gdi {

// Release empties a temporary wrapper's handle members before the map deletes it, so that its
// destructor leaves the handle alone.
template <class Handle, class Wrapper, void (*Release)(Wrapper&)> class FrameworkHandleMap {
public:
    // The owner's wrapper of the handle, else its temporary one, else null.
    Wrapper* Find(Handle handle) const {
        if (auto it = m_permanent.find(handle); it != m_permanent.end())
            return it->second;
        if (auto it = m_temporary.find(handle); it != m_temporary.end())
            return it->second.get();
        return nullptr;
    }

    Wrapper* AddTemporary(Handle handle, std::unique_ptr<Wrapper> wrapper) {
        Wrapper* raw = wrapper.get();
        m_temporary.emplace(handle, std::move(wrapper));
        return raw;
    }

    bool IsAttached(Handle handle) const { return m_permanent.count(handle) != 0; }

    // Records pOwner as the handle's wrapper; a temporary wrapper of the handle goes.
    void Attach(Handle handle, Wrapper* pOwner) {
        DropTemporary(handle);
        m_permanent.emplace(handle, pOwner);
    }

    // The handle leaves pOwner, if the map records pOwner as its wrapper.
    void Detach(Handle handle, const Wrapper* pOwner) {
        auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == pOwner)
            m_permanent.erase(it);
    }

    // The handle died: no wrapper may stay recorded for it.
    void Forget(Handle handle) {
        m_permanent.erase(handle);
        DropTemporary(handle);
    }

    void DeleteTemporaries() {
        for (auto& entry : m_temporary)
            Release(*entry.second);
        m_temporary.clear();
    }

private:
    void DropTemporary(Handle handle) {
        auto it = m_temporary.find(handle);
        if (it == m_temporary.end())
            return;
        Release(*it->second);
        m_temporary.erase(it);
    }

    std::unordered_map<Handle, Wrapper*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Wrapper>> m_temporary;
};

} // namespace gdi
