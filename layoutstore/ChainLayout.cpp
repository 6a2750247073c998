#include "ChainLayout.h"

#include "CodePage.h"

#include <DerOde.h>

#include <cstring>
#include <map>

namespace layouts {
namespace {

template <std::size_t N> std::string fieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

template <std::size_t N> void setField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string label(const Layout& built, const ParmViewPlace& place) {
    return "parameter view " + ri32db::PrintableFromCp1252(place.text()) + " of mimic " +
           ri32db::PrintableFromCp1252(built.mimic);
}

// The mimic's parameter views in the chain's walk, by controller address in walk order.
std::map<std::string, std::vector<APPLKEY>> walk(CDerOdeect& head, const std::string& mimic) {
    std::map<std::string, std::vector<APPLKEY>> byAddress;
    APPLKEY key{};
    if (!head.GetNextParmCoord(key, 0))
        return byAddress;
    while (head.GetNextParmCoord(key, 0))
        if (fieldText(key.szMimic) == mimic)
            byAddress[fieldText(key.szSysAdr)].push_back(key);
    return byAddress;
}

// The offsets of the first parameter view of place's controller on the mimic, view by view.
bool readOffsets(CDerOdeect& head, const Layout& built, const ParmViewPlace& place,
                 std::vector<ViewOffset>& offsets, std::vector<std::string>& errors) {
    offsets.clear();
    const CString address(place.address.c_str());
    for (std::size_t n = 1; n <= place.views.size(); ++n) {
        DERODEECT obj;
        InitDerOde(obj);
        setField(obj.szName, place.typeName);
        setField(obj.szMimic, built.mimic);
        obj.byViewNo = static_cast<BYTE>(n);
        if (head.GetViewParameters(obj, address) != static_cast<int>(n)) {
            errors.push_back(label(built, place) + ": the library gives no view " + std::to_string(n));
            return false;
        }
        offsets.push_back({obj.nPosX, obj.nPosY});
    }
    return true;
}

// View 1 marks the place of its parameter view: a dragged view 1 moves the place, and the other views
// are counted from there.
bool rebase(ParmViewPlace& place, const std::string& where, std::vector<std::string>& errors) {
    if (place.views.empty() || place.views.front() == ViewOffset{})
        return true;
    const ViewOffset first = place.views.front();
    for (std::size_t i = 1; i < place.views.size(); ++i)
        if (place.views[i].x < first.x || place.views[i].y < first.y) {
            errors.push_back(where + ": view 1 was dragged right of or below view " + std::to_string(i + 1) +
                             "; view 1 marks the parameter view's place, so it must stay its top-left view: "
                             "drag it back, or drag the whole parameter view");
            return false;
        }
    for (ViewOffset& offset : place.views) {
        offset.x = static_cast<std::uint16_t>(offset.x - first.x);
        offset.y = static_cast<std::uint16_t>(offset.y - first.y);
    }
    const int x = place.x + first.x;
    const int y = place.y + first.y;
    place.x = static_cast<std::uint16_t>(x > 0xFFFF ? 0xFFFF : x);
    place.y = static_cast<std::uint16_t>(y > 0xFFFF ? 0xFFFF : y);
    return true;
}

bool inside(const Layout& built, const ParmViewPlace& place, const std::string& where,
            std::vector<std::string>& errors) {
    if (place.x < built.widthLimit() && place.y < built.heightLimit())
        return true;
    const std::string size = built.width ? std::to_string(built.width) + " x " + std::to_string(built.height)
                                         : "at most " + std::to_string(built.maxSide) + " a side";
    errors.push_back(where + " was dragged to " + std::to_string(place.x) + "," + std::to_string(place.y) +
                     ", outside the mimic (" + size + "): drag it back onto the mimic");
    return false;
}

} // namespace

ReadBack readChainLayout(CDerOdeect& head, const Layout& built) {
    ReadBack result;
    result.layout.mimic = built.mimic;
    result.layout.width = built.width;
    result.layout.height = built.height;
    result.layout.maxSide = built.maxSide;
    std::map<std::string, std::vector<APPLKEY>> walked = walk(head, built.mimic);
    std::map<std::string, std::size_t> taken; // parameter views of each controller matched so far
    for (const ParmViewPlace& stored : built.parmViews) {
        const std::string where = label(built, stored);
        const std::size_t k = taken[stored.address]++;
        const std::vector<APPLKEY>& keys = walked[stored.address];
        if (k >= keys.size() || fieldText(keys[k].szName) != stored.typeName) {
            result.errors.push_back(where + ": the chain does not hold it");
            continue;
        }
        ParmViewPlace place = stored;
        place.x = keys[k].nPosX;
        place.y = keys[k].nPosY;
        if (k == 0) {
            if (!readOffsets(head, built, stored, place.views, result.errors))
                continue;
        } else if (place.views.size() > 1) {
            result.notes.push_back(where + ": the library gives back the views of a controller's first "
                                           "parameter view on a mimic only; its views keep their offsets");
        }
        if (rebase(place, where, result.errors) && inside(built, place, where, result.errors))
            result.layout.parmViews.push_back(std::move(place));
    }
    for (const auto& [address, keys] : walked)
        if (keys.size() > taken[address])
            result.errors.push_back("the chain holds " + std::to_string(keys.size()) +
                                    " parameter views of controller " + ri32db::PrintableFromCp1252(address) +
                                    " on mimic " + ri32db::PrintableFromCp1252(built.mimic) + ", the mimic " +
                                    std::to_string(taken[address]));
    return result;
}

} // namespace layouts
