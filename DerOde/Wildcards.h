// What stands for every controller and every parameter in the host's keys and identifiers: the
// address text "255:255", and the parameter bytes 255, 255, 255.
#pragma once

#include <DerOde.h>

#include <cstring>

inline constexpr char szAllControllers[] = "255:255";
inline constexpr BYTE byAllParameters = 0xFF;

inline bool IsAllControllers(const CString& csSysAdr) {
    return csSysAdr == szAllControllers;
}

// The same for the address field of a host record, read up to its first NUL.
inline bool IsAllControllers(const char (&szSysAdr)[8]) {
    static_assert(sizeof szAllControllers == 8);
    return std::memcmp(szSysAdr, szAllControllers, sizeof szAllControllers) == 0;
}

// "255:255" and 255 in the three parameter bytes and the type byte: every parameter of every
// controller.
inline KIVPARID AllParametersId() {
    KIVPARID id{};
    std::memcpy(id.szSysAdr, szAllControllers, sizeof szAllControllers);
    id.byParId1 = byAllParameters;
    id.byParId2 = byAllParameters;
    id.byParId3 = byAllParameters;
    id.byParType = byAllParameters;
    return id;
}
