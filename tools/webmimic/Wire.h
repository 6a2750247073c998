// The messages between the web host and its mimic workers over their socket: each a 32-bit length
// (little-endian, of what follows), a type byte and the payload. Numbers in payloads are 32-bit
// little-endian; texts are JSON (UTF-8).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace webmimic {

enum class WireType : std::uint8_t {
    // host -> worker
    Join = 1,    // u32 viewer: send that viewer the whole frame (Frame)
    Input = 2,   // u32 viewer, u32 request, the checked event (BrowserInput.h)
    Leave = 3,   // u32 viewer: it went; a drag of its own is cancelled
    Picture = 4, // u32 request: the whole frame as one PNG (PictureData)
    Save = 5,    // u32 request: save the chain's layout into the database (Answer)
    Revert = 6,  // u32 request: revert the layout, then show the mimic as stored (Answer)
    Layout = 7,  // u32 request: the layout as the library reads it back (Answer)
    // worker -> host
    Ready = 10,       // JSON: the mimic's size, tooltip delays, tools, layout state and cycle; again
                      // after the mimic was built anew (a revert): every viewer is greeted again
    Update = 11,      // an update (FrameUpdate.h) for every viewer that has its frame
    Frame = 12,       // u32 viewer, an update with the whole frame for that viewer
    Tools = 13,       // JSON {"t":"tools",...} for every viewer
    Answer = 14,      // u32 viewer, u32 request, JSON answer to an input
    PictureData = 15, // u32 request, u32 poll cycle, PNG bytes
    Failed = 16,      // the mimic cannot be shown: the reason as text
    LayoutState = 17, // JSON {"t":"layout","unsaved":B,"revert":B} for every viewer
};

inline constexpr std::size_t kMaxWireMessage = 64u << 20;

struct WireMessage {
    WireType type{};
    std::string payload;
};

std::string wireFrame(WireType type, std::string_view payload);

void putU32(std::string& out, std::uint32_t value);
// The number at offset, or nothing when the text is too short.
std::optional<std::uint32_t> getU32(std::string_view in, std::size_t offset);

// Splits the byte stream of a socket into messages.
class WireReader {
public:
    void feed(std::string_view bytes) { m_buffer.append(bytes); }
    // The next whole message; nothing while it is incomplete. A length beyond kMaxWireMessage makes
    // the reader broken: the peer is not to be trusted any more.
    std::optional<WireMessage> next();
    bool broken() const { return m_broken; }

private:
    std::string m_buffer;
    std::size_t m_start = 0;
    bool m_broken = false;
};

} // namespace webmimic
