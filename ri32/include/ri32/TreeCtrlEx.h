// The maker's tree control class. Only its construction and destruction are part of the interface
// that extension libraries link against; no tree behaviour is provided.
#pragma once

#include <ri32/Export.h>

class RI32_API CTreeCtrlEx {
public:
    CTreeCtrlEx();
    virtual ~CTreeCtrlEx();

    CTreeCtrlEx(const CTreeCtrlEx&) = delete;
    CTreeCtrlEx& operator=(const CTreeCtrlEx&) = delete;
};
