/*
 * Finds an asset by its exact, case-sensitive name in the compiled-in table.
 */
#include "Assets.h"

namespace webmimic {

const Asset* findAsset(std::string_view name) {
    for (const Asset& asset : assets())
        if (asset.name == name)
            return &asset;
    return nullptr;
}

} // namespace webmimic
