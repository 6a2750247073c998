// The registry of serialisable classes, through which an archive finds a class by its name.

#include "core/ModuleState.h"

#include <cstring>

namespace {

bool ListContains(const CRuntimeClass* pFirst, const CRuntimeClass* pClass) {
    for (const CRuntimeClass* p = pFirst; p; p = p->m_pNextClass)
        if (p == pClass)
            return true;
    return false;
}

bool IsRegistered(const core::ModuleState& state, const CRuntimeClass* pClass) {
    if (ListContains(state.pPendingClasses, pClass) || ListContains(state.pAppClasses, pClass))
        return true;
    for (const CDynLinkLibrary* lib = state.pFirstLibrary; lib; lib = lib->m_pNextDLL)
        if (ListContains(lib->m_pFirstClass, pClass))
            return true;
    return false;
}

CRuntimeClass* FindInList(CRuntimeClass* pFirst, LPCSTR lpszClassName) {
    for (CRuntimeClass* p = pFirst; p; p = p->m_pNextClass)
        if (p->m_lpszClassName && std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    return nullptr;
}

CRuntimeClass* LastOf(CRuntimeClass* pFirst) {
    while (pFirst && pFirst->m_pNextClass)
        pFirst = pFirst->m_pNextClass;
    return pFirst;
}

} // namespace

void AfxClassInit(CRuntimeClass* pNewClass) {
    core::ModuleState& state = core::GetModuleState();
    // A class already in a list must not be linked again: that would make the list a loop.
    if (!pNewClass || IsRegistered(state, pNewClass))
        return;
    pNewClass->m_pNextClass = nullptr;
    if (CRuntimeClass* last = LastOf(state.pPendingClasses))
        last->m_pNextClass = pNewClass;
    else
        state.pPendingClasses = pNewClass;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (!lpszClassName)
        return nullptr;
    core::ModuleState& state = core::GetModuleState();
    if (CRuntimeClass* p = FindInList(state.pAppClasses, lpszClassName))
        return p;
    if (CRuntimeClass* p = FindInList(state.pPendingClasses, lpszClassName))
        return p;
    for (CDynLinkLibrary* lib = state.pFirstLibrary; lib; lib = lib->m_pNextDLL)
        if (CRuntimeClass* p = FindInList(lib->m_pFirstClass, lpszClassName))
            return p;
    return nullptr;
}

namespace core {

CRuntimeClass* TakePendingClasses() {
    ModuleState& state = GetModuleState();
    CRuntimeClass* taken = state.pPendingClasses;
    state.pPendingClasses = nullptr;
    return taken;
}

void AdoptApplicationClasses(CRuntimeClass* pFirst) {
    ModuleState& state = GetModuleState();
    if (CRuntimeClass* last = LastOf(state.pAppClasses))
        last->m_pNextClass = pFirst;
    else
        state.pAppClasses = pFirst;
}

} // namespace core
