#include "Manifest.h"

#include "InputError.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <utility>

namespace icongen {

namespace {

// Splits a line into words; a word in double quotes may hold blanks and escapes and is marked quoted.
struct Word {
    std::string text;
    bool quoted = false;
};

class LineReader {
public:
    LineReader(const std::filesystem::path& source, int lineNo) : m_source(source), m_lineNo(lineNo) {}

    std::vector<Word> split(const std::string& line) const {
        std::vector<Word> words;
        std::size_t i = 0;
        while (true) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
                ++i;
            }
            if (i == line.size()) {
                return words;
            }
            if (line[i] == '"') {
                words.push_back({quotedText(line, i), true});
            } else {
                const std::size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"') {
                    ++i;
                }
                words.push_back({line.substr(start, i - start), false});
            }
        }
    }

    [[noreturn]] void fail(const std::string& reason) const { throw InputError(m_source, m_lineNo, reason); }

private:
    std::string quotedText(const std::string& line, std::size_t& i) const {
        std::string text;
        for (++i; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                ++i;
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++i == line.size()) {
                break;
            }
            switch (line[i]) {
            case '"':
            case '\\':
                text += line[i];
                break;
            case 'n':
                text += '\n';
                break;
            default:
                fail(std::string("unknown escape '\\") + line[i] + "' in a string");
            }
        }
        fail("string is not closed by '\"'");
    }

    const std::filesystem::path& m_source;
    int m_lineNo;
};

unsigned parseId(const Word& word, const LineReader& reader) {
    unsigned value = 0;
    const std::string& t = word.text;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (word.quoted || t.empty() || ec != std::errc() || end != t.data() + t.size() || value < 1 ||
        value > 65535) {
        reader.fail("bad resource id '" + t + "': expected a number from 1 to 65535");
    }
    return value;
}

IconResource parseIcon(const std::vector<Word>& words, const LineReader& reader,
                       const std::filesystem::path& baseDir, std::vector<std::filesystem::path>& files) {
    if (words.size() < 3) {
        reader.fail("ICON needs an id and at least one pixel map");
    }
    IconResource icon{parseId(words[1], reader), {}};
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::filesystem::path file = baseDir / words[i].text;
        if (!std::filesystem::is_regular_file(file)) {
            reader.fail("missing pixel map '" + words[i].text + "' (looked for " + file.string() + ")");
        }
        PixelMap image = loadPixelMap(file);
        const bool sameSize = std::any_of(icon.images.begin(), icon.images.end(), [&](const PixelMap& other) {
            return other.width == image.width && other.height == image.height;
        });
        if (sameSize) {
            reader.fail("icon " + std::to_string(icon.id) + " has two images of " +
                        std::to_string(image.width) + "x" + std::to_string(image.height));
        }
        icon.images.push_back(std::move(image));
        files.push_back(file);
    }
    return icon;
}

StringResource parseString(const std::vector<Word>& words, const LineReader& reader) {
    if (words.size() != 3 || !words[2].quoted) {
        reader.fail("STRING needs an id and one text in double quotes");
    }
    return {parseId(words[1], reader), words[2].text};
}

} // namespace

Manifest parseManifest(std::istream& in, const std::filesystem::path& source,
                       const std::filesystem::path& baseDir) {
    Manifest manifest;
    std::set<std::pair<std::size_t, unsigned>> seen; // (resource kind, id)
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        const LineReader reader(source, lineNo);
        const std::vector<Word> words = reader.split(line);
        Resource resource;
        if (words[0].text == "ICON" && !words[0].quoted) {
            resource = parseIcon(words, reader, baseDir, manifest.files);
        } else if (words[0].text == "STRING" && !words[0].quoted) {
            resource = parseString(words, reader);
        } else {
            reader.fail("unknown resource type '" + words[0].text + "': expected ICON or STRING");
        }
        const unsigned id = std::visit([](const auto& r) { return r.id; }, resource);
        if (!seen.emplace(resource.index(), id).second) {
            reader.fail("resource id " + std::to_string(id) + " is given twice for " + words[0].text);
        }
        manifest.resources.push_back(std::move(resource));
    }
    return manifest;
}

Manifest loadManifest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw InputError(file, 0, "cannot open the manifest");
    }
    Manifest manifest = parseManifest(in, file, file.parent_path());
    manifest.files.insert(manifest.files.begin(), file);
    return manifest;
}

} // namespace icongen
