// Saves a context's state (selected objects, colours, modes) and restores it when the scope ends.
// Declare it after the drawing objects it selects, so the context lets go of them before they are
// deleted.
#pragma once

#include <platform/DC.h>

namespace showcase {

class SavedDcState {
public:
    explicit SavedDcState(CDC& dc) : m_dc(dc), m_nLevel(dc.SaveDC()) {}
    ~SavedDcState() {
        if (m_nLevel > 0)
            m_dc.RestoreDC(m_nLevel);
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    CDC& m_dc;
    int m_nLevel;
};

} // namespace showcase
