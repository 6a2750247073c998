/*
 * Turns a mimic into the form the layout store takes and writes a changed layout back. layoutOf
 * keeps the order of parameter views and of their views. applyLayout builds on that order: from
 * finds a parameter view by its old place, and the entry of to at the same index gives the new
 * one.
 */
#include "MimicLayout.h"

namespace mimic {
namespace {

bool samePlace(const ParmView& parmView, const layouts::ParmViewPlace& place) {
    return parmView.key.address == place.address && parmView.key.typeName == place.typeName &&
           parmView.key.x == place.x && parmView.key.y == place.y &&
           parmView.views.size() == place.views.size();
}

} // namespace

layouts::Layout layoutOf(const Mimic& mimic) {
    layouts::Layout layout;
    layout.mimic = mimic.name;
    layout.width = mimic.width;
    layout.height = mimic.height;
    layout.maxSide = kMaxMimicSide;
    for (const ParmView& parmView : mimic.parmViews) {
        layouts::ParmViewPlace place{
            parmView.key.address, parmView.key.typeName, parmView.key.x, parmView.key.y, {}};
        for (const StoredView& view : parmView.views)
            place.views.push_back({view.obj.nPosX, view.obj.nPosY});
        layout.parmViews.push_back(std::move(place));
    }
    return layout;
}

void applyLayout(Mimic& mimic, const layouts::Layout& from, const layouts::Layout& to) {
    const std::size_t count = std::min(from.parmViews.size(), to.parmViews.size());
    for (ParmView& parmView : mimic.parmViews)
        for (std::size_t i = 0; i < count; ++i) {
            if (!samePlace(parmView, from.parmViews[i]))
                continue;
            const layouts::ParmViewPlace& place = to.parmViews[i];
            parmView.key.x = place.x;
            parmView.key.y = place.y;
            // samePlace compared the number of views with from only, so to may hold fewer; views
            // beyond its end keep their offsets.
            for (std::size_t n = 0; n < parmView.views.size() && n < place.views.size(); ++n) {
                parmView.views[n].obj.nPosX = place.views[n].x;
                parmView.views[n].obj.nPosY = place.views[n].y;
            }
            // The key now holds the new place. Without the break, a later entry of from that stood
            // there would match and move this parameter view again.
            break;
        }
}

} // namespace mimic
