#include "Run.h"

#include "AtomicFile.h"
#include "InputError.h"
#include "Manifest.h"
#include "Preview.h"
#include "SourceWriter.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace icongen {

namespace {

struct Options {
    std::filesystem::path manifest;
    std::filesystem::path output;
    TableNames names;
    std::filesystem::path depfile;
    std::filesystem::path preview;
};

constexpr std::string_view kUsage = "usage: icongen --manifest <file> --output <file.cpp> --table <name> "
                                    "--count <name> [--depfile <file.d>] [--preview <file.png>]";

std::optional<Options> parseOptions(std::span<const std::string_view> args, std::ostream& err) {
    std::map<std::string_view, std::string> values;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        static constexpr std::string_view known[] = {"--manifest", "--output",  "--table",
                                                     "--count",    "--depfile", "--preview"};
        if (std::find(std::begin(known), std::end(known), args[i]) == std::end(known)) {
            err << "icongen: unknown option '" << args[i] << "'\n" << kUsage << "\n";
            return std::nullopt;
        }
        if (i + 1 == args.size() || args[i + 1].empty()) {
            err << "icongen: option " << args[i] << " needs a value\n" << kUsage << "\n";
            return std::nullopt;
        }
        values[args[i]] = args[i + 1];
    }
    for (const std::string_view required : {"--manifest", "--output", "--table", "--count"}) {
        if (!values.contains(required)) {
            err << "icongen: option " << required << " is missing\n" << kUsage << "\n";
            return std::nullopt;
        }
    }
    Options options{values["--manifest"],
                    values["--output"],
                    {values["--table"], values["--count"]},
                    values["--depfile"],
                    values["--preview"]};
    for (const std::string& name : {options.names.table, options.names.count}) {
        if (!isIdentifier(name)) {
            err << "icongen: '" << name << "' is not a C++ identifier\n";
            return std::nullopt;
        }
    }
    return options;
}

// Make's and Ninja's dependency syntax: blanks and '#' escaped by a backslash, '$' doubled.
std::string escapeDepPath(const std::filesystem::path& path) {
    std::string escaped;
    for (const char c : path.string()) {
        if (c == ' ' || c == '#') {
            escaped += '\\';
        } else if (c == '$') {
            escaped += '$';
        }
        escaped += c;
    }
    return escaped;
}

std::string dependencyRule(const std::filesystem::path& output, const Manifest& manifest) {
    std::string rule = escapeDepPath(output) + ":";
    for (const std::filesystem::path& file : manifest.files) {
        rule += " \\\n  " + escapeDepPath(file);
    }
    return rule + "\n";
}

} // namespace

int run(std::span<const std::string_view> args, std::ostream& err) {
    const std::optional<Options> options = parseOptions(args, err);
    if (!options) {
        return kExitUsage;
    }
    try {
        const Manifest manifest = loadManifest(options->manifest);
        const std::string source =
            generateSource(manifest, options->names, options->manifest.filename().string());
        if (!options->preview.empty()) {
            writePng(options->preview, renderContactSheet(manifest));
        }
        writeFileAtomically(options->output, source);
        if (!options->depfile.empty()) {
            writeFileAtomically(options->depfile, dependencyRule(options->output, manifest));
        }
    } catch (const std::exception& e) {
        err << "icongen: error: " << e.what() << "\n";
        return kExitInputError;
    }
    return 0;
}

} // namespace icongen
