#include "core/ModuleState.h"

namespace core {

namespace {

char g_layerApplicationTag;

// Deletes the libraries that are still linked when the layer unloads, as the framework does when
// the application ends.
struct LinkedLibraryReaper {
    LinkedLibraryReaper() = default;
    LinkedLibraryReaper(const LinkedLibraryReaper&) = delete;
    LinkedLibraryReaper& operator=(const LinkedLibraryReaper&) = delete;
    ~LinkedLibraryReaper() {
        ModuleState& state = GetModuleState();
        while (state.pFirstLibrary)
            delete state.pFirstLibrary; // unlinks itself
    }
};

LinkedLibraryReaper g_reaper;

} // namespace

HINSTANCE LayerApplicationInstance() {
    return reinterpret_cast<HINSTANCE>(&g_layerApplicationTag);
}

ModuleState& GetModuleState() {
    static ModuleState* state = new ModuleState{LayerApplicationInstance(), LayerApplicationInstance()};
    return *state;
}

} // namespace core
