#include "ViewAssets.h"

#include "CodePage.h"

#include <DerOde.h>

#include <platform/DC.h>
#include <platform/Gdi.h>
#include <platform/GdiObjects.h>

#include <algorithm>
#include <cctype>

namespace mimic {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The family the platform draws a point font of that face in, as a text view makes it.
std::string familyDrawn(const std::string& face) {
    CDC dc;
    CFont font;
    if (!dc.CreateCompatibleDC(nullptr) || !font.CreatePointFont(80, face.c_str(), &dc))
        return "";
    CFont* old = dc.SelectObject(&font);
    char family[256] = {};
    PlatformGetTextFamily(dc.GetSafeHdc(), sizeof family, family);
    dc.SelectObject(old);
    return family;
}

} // namespace

BuiltInSymbols::BuiltInSymbols() {
    Create("");
    // A directory that cannot hold files: every name the list loads comes from the library's resources.
    SetSymbolPath("/dev/null/");
    for (const ImageData* p = m_pFirst; p; p = p->pNext)
        m_names.emplace_back(static_cast<const char*>(p->csName));
}

const std::vector<std::string>& builtInSymbolNames() {
    static const std::vector<std::string> names = BuiltInSymbols().names();
    return names;
}

ViewAssets::ViewAssets(std::filesystem::path symbolDirectory)
    : m_symbolDirectory(std::move(symbolDirectory)) {
    const std::vector<std::string>& names = builtInSymbolNames();
    m_builtIn.insert(names.begin(), names.end());
}

std::string ViewAssets::symbolWarning(const std::string& name) const {
    const std::string file = lowered(name);
    std::error_code ec;
    if (m_builtIn.count(file) || std::filesystem::is_regular_file(m_symbolDirectory / (file + ".ico"), ec))
        return "";
    return "symbol \"" + ri32db::PrintableFromCp1252(name) + "\" is neither built in nor a file " +
           ri32db::PrintableUtf8((m_symbolDirectory / (file + ".ico")).string()) +
           ": the hosts draw the platform's logo for it";
}

std::string ViewAssets::fontWarning(const std::string& face) {
    auto found = m_faces.find(face);
    if (found == m_faces.end())
        found = m_faces.emplace(face, familyDrawn(face)).first;
    const std::string& family = found->second;
    if (family.empty())
        return "font \"" + ri32db::PrintableFromCp1252(face) +
               "\" cannot be made: texts in it are measured in "
               "\"System\" and not drawn";
    if (lowered(family) == lowered(ri32db::Utf8FromCp1252(face)))
        return "";
    return "font \"" + ri32db::PrintableFromCp1252(face) +
           "\" is not installed: the system draws its texts in \"" + ri32db::PrintableUtf8(family) + "\"";
}

} // namespace mimic
