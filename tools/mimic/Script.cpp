#include "Script.h"

#include "Fields.h"
#include "TextFile.h"

#include <charconv>

namespace mimic {
namespace {

constexpr int kMaxCoordinate = 16384;

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", pos);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = line.find_first_of(" \t\r", start);
        result.push_back(
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return result;
}

std::string parseCoordinate(std::string_view word, LONG& value) {
    int number = 0;
    const auto [stop, ec] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (ec != std::errc() || stop != word.data() + word.size() || number < 0 || number > kMaxCoordinate)
        return inQuotes(word) + " is not a window coordinate 0.." + std::to_string(kMaxCoordinate);
    value = number;
    return "";
}

std::string parseStep(const std::vector<std::string_view>& w, MouseStep& step) {
    const bool click = w[0] == "click";
    if (!click && w[0] != "drag")
        return inQuotes(w[0]) + " is not an action (click X Y [ctrl], drag X1 Y1 X2 Y2 [views])";
    const std::size_t points = click ? 2 : 4;
    const std::string_view option = click ? "ctrl" : "views";
    if (w.size() < points + 1 || w.size() > points + 2 || (w.size() == points + 2 && w.back() != option))
        return click ? "a click is: click X Y [ctrl]" : "a drag is: drag X1 Y1 X2 Y2 [views]";
    step.action = click ? MouseStep::Action::Click : MouseStep::Action::Drag;
    LONG* targets[] = {&step.from.x, &step.from.y, &step.to.x, &step.to.y};
    for (std::size_t i = 0; i < points; ++i)
        if (std::string error = parseCoordinate(w[i + 1], *targets[i]); !error.empty())
            return error;
    const bool withOption = w.size() == points + 2;
    (click ? step.control : step.views) = withOption;
    return "";
}

} // namespace

ScriptRead parseScript(std::string_view text, const std::string& label) {
    ScriptRead result;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::vector<std::string_view> w = words(line);
        if (w.empty() || w[0].front() == '#')
            continue;
        MouseStep step;
        step.line = lineNumber;
        if (std::string error = parseStep(w, step); !error.empty())
            result.errors.push_back(label + ":" + std::to_string(lineNumber) + ": " + error);
        else
            result.steps.push_back(step);
    }
    return result;
}

ScriptRead readScriptFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = readTextFile(file, "script", error);
    if (!text)
        return {{}, {error}};
    return parseScript(*text, file.string());
}

} // namespace mimic
