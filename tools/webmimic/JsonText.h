// JSON as the web host sends it: texts that are not UTF-8 (from the plant database, or echoed from a
// request) have their bad bytes replaced instead of failing the whole message.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace webmimic {

inline std::string jsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace webmimic
