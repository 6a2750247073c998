#include "PlainFileName.h"

#include <cstring>
#include <string_view>

bool IsPlainFileName(const CString& csName) {
    const std::string_view name(csName, static_cast<std::size_t>(csName.GetLength()));
    if (name.find("..") != std::string_view::npos)
        return false;
    for (const char ch : name) {
        const auto by = static_cast<unsigned char>(ch);
        if (by < 0x20 || by == 0x7F || std::strchr("/\\:<>\"|?*", ch))
            return false;
    }
    return true;
}
