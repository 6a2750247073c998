/*
 * Builds the bytes of a read request and checks a reply against the request it should answer. The
 * check first strips the framing, TCP or RTU, then compares the unit id, and hands the bare PDU to
 * a common check that yields data, an exception or an invalid reply with its reason. Lengths are
 * tested before the bytes they cover are read, so the order of the tests matters.
 */
#include "Frame.h"

namespace fieldbus {
namespace {

constexpr std::size_t kTcpHeader = 7; // transaction id, protocol id, length, unit id
constexpr std::size_t kRtuChecksum = 2;

// The caller must make sure that at + 1 lies within bytes; there is no check here.
std::uint16_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Leaves status at its default, Invalid, and adds only the reason.
Reply invalid(std::string why) {
    Reply reply;
    reply.why = std::move(why);
    return reply;
}

// The PDU (function code on) answering request.
Reply checkPdu(const ReadRequest& request, std::span<const std::uint8_t> pdu) {
    const std::uint8_t function = readFunction(request.area);
    if (pdu.empty())
        return invalid("no function code");
    // An exception reply carries the request's function code with the top bit set, so 3 comes back
    // as 0x83, followed by one code byte.
    if (pdu[0] == (function | 0x80)) {
        if (pdu.size() != 2)
            return invalid("an exception reply of " + std::to_string(pdu.size()) + " bytes");
        Reply reply;
        reply.status = Reply::Status::Exception;
        reply.exception = pdu[1];
        return reply;
    }
    if (pdu[0] != function)
        return invalid("function code " + std::to_string(pdu[0]) + " answers " + std::to_string(function));
    const bool bits = isBitArea(request.area);
    // Bits are packed eight to a byte and rounded up: 10 bits need (10 + 7) / 8 = 2 bytes, 10
    // registers need 20.
    const std::size_t expected = bits ? (request.count + 7u) / 8u : 2u * request.count;
    // The size test comes first so that pdu[1] exists. Both the stated and the real length must
    // match, which keeps the indexing below in range.
    if (pdu.size() < 2 || pdu[1] != expected || pdu.size() != 2 + expected)
        return invalid("the reply holds " + std::to_string(pdu.size() < 2 ? 0 : pdu.size() - 2) +
                       " data bytes, " + std::to_string(expected) + " were asked for");
    Reply reply;
    reply.status = Reply::Status::Data;
    reply.words.resize(request.count);
    const std::span<const std::uint8_t> data = pdu.subspan(2);
    // Bits come lowest first: bit 9 is bit 1 of data[1].
    for (std::size_t i = 0; i < request.count; ++i)
        reply.words[i] = bits ? (data[i / 8] >> (i % 8)) & 1u : bigEndian(data, 2 * i);
    return reply;
}

} // namespace

std::array<std::uint8_t, 6> requestBytes(const ReadRequest& request) {
    return {request.unit,
            readFunction(request.area),
            static_cast<std::uint8_t>(request.start >> 8),
            static_cast<std::uint8_t>(request.start),
            static_cast<std::uint8_t>(request.count >> 8),
            static_cast<std::uint8_t>(request.count)};
}

Reply checkReply(const ReadRequest& request, Framing framing, std::uint16_t transactionId,
                 std::span<const std::uint8_t> adu) {
    std::span<const std::uint8_t> pdu;
    if (framing == Framing::Tcp) {
        if (adu.size() < kTcpHeader + 1)
            return invalid("a reply of " + std::to_string(adu.size()) + " bytes");
        if (bigEndian(adu, 0) != transactionId)
            return invalid("transaction id " + std::to_string(bigEndian(adu, 0)) + " answers " +
                           std::to_string(transactionId));
        if (bigEndian(adu, 2) != 0)
            return invalid("protocol id " + std::to_string(bigEndian(adu, 2)));
        // The length field counts what follows it, unit id and PDU, hence the 6. A reply with 10
        // registers has 7 + 2 + 20 = 29 bytes and the field says 23.
        if (bigEndian(adu, 4) != adu.size() - 6)
            return invalid("length field " + std::to_string(bigEndian(adu, 4)) + " for " +
                           std::to_string(adu.size() - 6) + " bytes");
        pdu = adu.subspan(kTcpHeader);
    } else {
        if (adu.size() < 1 + 1 + kRtuChecksum)
            return invalid("a reply of " + std::to_string(adu.size()) + " bytes");
        const std::size_t body = adu.size() - kRtuChecksum;
        // The checksum travels low byte first, unlike the big-endian fields elsewhere in the
        // frame.
        const std::uint16_t sent = static_cast<std::uint16_t>(adu[body] | adu[body + 1] << 8);
        if (crc16(adu.first(body)) != sent)
            return invalid("checksum mismatch");
        // Drops the unit id in front and the checksum behind, leaving the same PDU as TCP does.
        pdu = adu.subspan(1, body - 1);
    }
    if (adu[framing == Framing::Tcp ? kTcpHeader - 1 : 0] != request.unit)
        return invalid("unit id " + std::to_string(adu[framing == Framing::Tcp ? kTcpHeader - 1 : 0]) +
                       " answers unit " + std::to_string(request.unit));
    return checkPdu(request, pdu);
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        // Works from the lowest bit up. For a first byte of 0x01, crc is 0xFFFE, shifts to 0x7FFF,
        // and then, its low bit being set, becomes 0x3FFF ^ 0xA001 = 0x9FFE.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace fieldbus
