#include "Wire.h"

namespace webmimic {

void putU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::optional<std::uint32_t> getU32(std::string_view in, std::size_t offset) {
    if (in.size() < 4 || offset > in.size() - 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[offset + static_cast<std::size_t>(i)]);
    return value;
}

std::string wireFrame(WireType type, std::string_view payload) {
    std::string out;
    out.reserve(payload.size() + 5);
    putU32(out, static_cast<std::uint32_t>(payload.size() + 1));
    out.push_back(static_cast<char>(type));
    out.append(payload);
    return out;
}

std::optional<WireMessage> WireReader::next() {
    if (m_broken)
        return std::nullopt;
    const std::string_view pending = std::string_view(m_buffer).substr(m_start);
    const std::optional<std::uint32_t> length = getU32(pending, 0);
    if (!length)
        return std::nullopt;
    if (*length == 0 || *length > kMaxWireMessage) {
        m_broken = true;
        return std::nullopt;
    }
    if (pending.size() - 4 < *length)
        return std::nullopt;
    WireMessage message{static_cast<WireType>(pending[4]), std::string(pending.substr(5, *length - 1))};
    m_start += 4 + *length;
    if (m_start == m_buffer.size() || m_start > (1u << 20)) {
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    return message;
}

} // namespace webmimic
