#include "CommandLine.h"

#include <charconv>

namespace livemimic {
namespace {

bool parseInt(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && parseInt(text.substr(0, x), 16, 8192, width) &&
           parseInt(text.substr(x + 1), 16, 8192, height);
}

} // namespace

std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultDatabase, std::ostream& err) {
    Options options;
    options.database = defaultDatabase;
    const auto fail = [&](const std::string& problem) {
        err << "livemimic: " << problem << '\n' << kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--palette") {
            options.palette = true;
            continue;
        }
        if (arg == "--full-repaint") {
            options.fullRepaint = true;
            continue;
        }
        if (arg == "--trace" || arg == "--modbus") {
            (arg == "--trace" ? options.trace : options.modbus) = true;
            continue;
        }
        if (arg == "--technical-status") {
            options.technicalStatus = true;
            continue;
        }
        const bool takesValue = arg == "--db" || arg == "--mimic" || arg == "--interval" ||
                                arg == "--test-interval" || arg == "--out" || arg == "--display" ||
                                arg == "--size";
        if (!takesValue)
            return fail("unknown argument \"" + std::string(arg) + "\"");
        if (i + 1 >= args.size() || args[i + 1].empty())
            return fail(std::string(arg) + " needs a value");
        const std::string_view value = args[++i];
        if (arg == "--db")
            options.database = value;
        else if (arg == "--mimic")
            options.mimic = value;
        else if (arg == "--out")
            options.outDir = value;
        else if (arg == "--display")
            options.display = value;
        else if (arg == "--interval" && !parseInt(value, 10, 3600000, options.intervalMs))
            return fail("--interval takes milliseconds from 10 to 3600000, not \"" + std::string(value) +
                        "\"");
        else if (arg == "--test-interval" && !parseInt(value, 10, 3600000, options.testIntervalMs))
            return fail("--test-interval takes milliseconds from 10 to 3600000, not \"" + std::string(value) +
                        "\"");
        else if (arg == "--size" && !parseSize(value, options.width, options.height))
            return fail("--size takes WIDTHxHEIGHT, each 16 to 8192, not \"" + std::string(value) + "\"");
    }
    return options;
}

} // namespace livemimic
