#include "CommandLine.h"

namespace showcase {

std::optional<Options> parseCommandLine(std::span<const std::string_view> args,
                                        const std::filesystem::path& defaultPicture, std::ostream& err) {
    Options options;
    options.picture = defaultPicture;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::filesystem::path* pTarget = arg == "--out"       ? &options.outDir
                                         : arg == "--picture" ? &options.picture
                                         : arg == "--symbols" ? &options.symbolDir
                                                              : nullptr;
        if (!pTarget) {
            err << "showcase: unknown argument \"" << arg << "\"\n" << kUsage;
            return std::nullopt;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            err << "showcase: " << arg << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        *pTarget = args[++i];
    }
    return options;
}

} // namespace showcase
