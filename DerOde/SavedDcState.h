// The state of the host's device context (colours, modes, selected objects) saved while a view draws
// on it and put back afterwards, so that every view finds the context as the host left it.
#pragma once

#include <platform/DC.h>

class CSavedDcState {
public:
    explicit CSavedDcState(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC ? pDC->SaveDC() : 0) {}
    ~CSavedDcState() {
        if (m_nSaved != 0)
            m_pDC->RestoreDC(m_nSaved);
    }
    CSavedDcState(const CSavedDcState&) = delete;
    CSavedDcState& operator=(const CSavedDcState&) = delete;

private:
    CDC* m_pDC;
    int m_nSaved;
};
