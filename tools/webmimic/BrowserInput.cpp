/*
 * Checks the JSON text of a browser's event, turns it into an InputEvent, and writes such an event
 * back as JSON. parseInput bounds the length, parses the text and hands the object to parseObject,
 * which looks the action up in kActions, refuses fields that the action does not take and then
 * checks the values. The helpers return an empty string or the reason for a refusal, and the first
 * reason ends the check. What inputJson writes for a parsed event passes parseInput again with the
 * same mimic size.
 */
#include "BrowserInput.h"

#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <array>

namespace webmimic {
namespace {

using Json = nlohmann::json;
using Action = InputEvent::Action;

struct ActionName {
    Action action;
    std::string_view name;
    bool point; // takes x and y
};
// Both directions use this table: a new action needs an entry here and a case in parseObject, or
// it is refused as unknown.
constexpr std::array<ActionName, 5> kActions{{{Action::Click, "click", true},
                                              {Action::Drag, "drag", true},
                                              {Action::Move, "move", true},
                                              {Action::Release, "release", true},
                                              {Action::Cancel, "cancel", false}}};

const ActionName* actionNamed(const std::string& name) {
    for (const ActionName& entry : kActions)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::string_view nameOf(Action action) {
    for (const ActionName& entry : kActions)
        if (entry.action == action)
            return entry.name;
    return "";
}

// A whole number inside [0, limit): "" or why not.
std::string coordinate(const Json& value, int limit, const char* what, int& out) {
    // A number written as 3.0 is a floating-point value to the parser and is refused, even though
    // it is whole.
    if (!value.is_number_integer())
        return std::string(what) + " is not a whole number";
    // The range is tested on the wide type, before the cast to int could cut anything off. With a
    // limit of 960, 959 passes and 960 does not; a limit of 0 refuses every value.
    const auto v = value.get<long long>();
    if (v < 0 || v >= limit)
        return std::string(what) + " " + std::to_string(v) + " lies outside the mimic (0.." +
               std::to_string(limit - 1) + ")";
    out = static_cast<int>(v);
    return "";
}

std::string flag(const Json& object, const char* key, bool& out) {
    const auto it = object.find(key);
    // A missing flag is no problem: out keeps the default that the caller's event holds.
    if (it == object.end())
        return "";
    if (!it->is_boolean())
        return std::string(key) + " is not true or false";
    out = it->get<bool>();
    return "";
}

std::string allowedKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto& item : object.items()) {
        bool known = false;
        for (const std::string_view key : keys)
            known = known || item.key() == key;
        if (!known)
            return "an unknown field";
    }
    return "";
}

std::string parseObject(const Json& object, MimicSize size, InputEvent& event) {
    const auto t = object.find("t");
    if (t == object.end() || !t->is_string())
        return "no action \"t\"";
    const ActionName* action = actionNamed(t->get<std::string>());
    if (!action)
        return "unknown action";
    event.action = action->action;
    std::string problem;
    switch (event.action) {
    case Action::Click:
        problem = allowedKeys(object, {"t", "x", "y", "ctrl"});
        if (problem.empty())
            problem = flag(object, "ctrl", event.control);
        break;
    case Action::Drag:
        problem = allowedKeys(object, {"t", "x", "y", "views", "to"});
        if (problem.empty())
            problem = flag(object, "views", event.views);
        // A drag without "to" leaves toX and toY unset, which tells it apart from a whole drag to
        // 0, 0.
        if (const auto to = object.find("to"); problem.empty() && to != object.end()) {
            if (!to->is_array() || to->size() != 2)
                return "to is not a point [x, y]";
            // coordinate writes to a plain int while the event holds optionals, hence the two
            // locals. After a problem their values do not matter, because parseInput then returns
            // the reason and drops the event.
            int x = 0;
            int y = 0;
            problem = coordinate((*to)[0], size.width, "to x", x);
            if (problem.empty())
                problem = coordinate((*to)[1], size.height, "to y", y);
            event.toX = x;
            event.toY = y;
        }
        break;
    case Action::Move:
    case Action::Release:
        problem = allowedKeys(object, {"t", "x", "y"});
        break;
    case Action::Cancel:
        problem = allowedKeys(object, {"t"});
        break;
    }
    // Cancel ends here even without a problem, since its table entry takes no point.
    if (!problem.empty() || !action->point)
        return problem;
    const auto x = object.find("x");
    const auto y = object.find("y");
    if (x == object.end() || y == object.end())
        return "no point x, y";
    problem = coordinate(*x, size.width, "x", event.x);
    return problem.empty() ? coordinate(*y, size.height, "y", event.y) : problem;
}

} // namespace

std::variant<InputEvent, std::string> parseInput(std::string_view json, MimicSize size) {
    if (json.size() > kMaxInputBytes)
        return "the event is longer than " + std::to_string(kMaxInputBytes) + " bytes";
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    const Json object = Json::parse(json.begin(), json.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::string("the event is no JSON object");
    InputEvent event;
    if (std::string problem = parseObject(object, size, event); !problem.empty())
        return problem;
    return event;
}

std::string inputJson(const InputEvent& event) {
    Json object{{"t", nameOf(event.action)}};
    if (event.action != Action::Cancel) {
        object["x"] = event.x;
        object["y"] = event.y;
    }
    // Optional fields are written only when set, because parseInput fills in the same defaults,
    // and only for their own action, because allowedKeys would refuse them on another.
    if (event.action == Action::Click && event.control)
        object["ctrl"] = true;
    if (event.action == Action::Drag && event.views)
        object["views"] = true;
    if (event.action == Action::Drag && event.toX && event.toY)
        object["to"] = {*event.toX, *event.toY};
    return jsonText(object);
}

} // namespace webmimic
