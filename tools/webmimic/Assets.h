// The page's files, compiled into the program (the build generates their table from page/): a
// request can name one of them and nothing else; no path from a request reaches the file system.
#pragma once

#include <span>
#include <string_view>

namespace webmimic {

struct Asset {
    std::string_view name; // the file name in page/, "view.js"
    std::string_view contentType;
    std::string_view body;
};

std::span<const Asset> assets();
// The asset of exactly that name, or null.
const Asset* findAsset(std::string_view name);

} // namespace webmimic
