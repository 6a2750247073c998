// The framework state that the host and every extension library share: the application instance,
// the current resource handle, the registered classes and the chain of linked libraries. There is
// one per process (the layer is one shared library).
#pragma once

#include <platform/Module.h>

namespace core {

struct ModuleState {
    HINSTANCE hAppInstance;
    HINSTANCE hResource;
    // Registered classes no module has taken yet; they count as the application's until then.
    CRuntimeClass* pPendingClasses = nullptr;
    CRuntimeClass* pAppClasses = nullptr;
    // Linked libraries in the order they were linked (m_pNextDLL).
    CDynLinkLibrary* pFirstLibrary = nullptr;
};

// Never destroyed, so that libraries unloading late still find it; the libraries still linked at
// exit are deleted by the layer.
ModuleState& GetModuleState();

// The handle that stands for the application until the host names its own.
HINSTANCE LayerApplicationInstance();

// Hands the pending classes over (as one list linked by m_pNextClass) and starts a new pending list.
CRuntimeClass* TakePendingClasses();
// Appends a list linked by m_pNextClass to the application's classes.
void AdoptApplicationClasses(CRuntimeClass* pFirst);

} // namespace core
