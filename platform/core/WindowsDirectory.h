#pragma once

#include <optional>
#include <string>

namespace core {

// The Windows directory without a trailing '/' (unless it is the root): $WINDIR, or
// $HOME/.config/derode when WINDIR is unset or empty; none when HOME is unset or empty too.
std::optional<std::string> WindowsDirectory();

} // namespace core
