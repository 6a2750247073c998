// What views name and the hosts look for when they draw: symbols, built into the library or files
// NAME.ico (the name in lower case) in the symbol directory, and fonts, which the system draws in
// another face when it does not have the one named. Both are told as warnings: the hosts draw such a
// view all the same (with the platform's logo, or in the other face).
#pragma once

#include <DerOde.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mimic {

// A symbol list of the library's own kind that looks in no directory: it holds the library's built-in
// symbols and nothing else, and draws them.
class BuiltInSymbols : public CSymbolImgList {
public:
    BuiltInSymbols();
    // In lower case and in the library's order.
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

// The names of the library's built-in symbols (BuiltInSymbols::names of a list made once).
const std::vector<std::string>& builtInSymbolNames();

class ViewAssets {
public:
    explicit ViewAssets(std::filesystem::path symbolDirectory);

    // "" or why the hosts will not find the symbol.
    std::string symbolWarning(const std::string& name) const;
    // "" or the face the system draws texts of the font in, said as a warning.
    std::string fontWarning(const std::string& face);

private:
    std::filesystem::path m_symbolDirectory;
    std::set<std::string> m_builtIn;
    std::map<std::string, std::string> m_faces; // face name asked for -> family drawn
};

} // namespace mimic
