// Read requests and the replies to them as bytes: the request a block becomes, and the check of a reply
// against the request it answers. A reply is taken only when everything fits: its transaction and
// protocol id and length (TCP) or its checksum (RTU), its unit id, its function code and its byte
// count; anything else is an invalid reply, never a value.
#pragma once

#include "Model.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fieldbus {

struct ReadRequest {
    std::uint8_t unit = 1;
    Area area = Area::Holding;
    std::uint16_t start = 0;
    std::uint16_t count = 1;
};

// Unit id, function code, start and count (big-endian): the request without its framing.
std::array<std::uint8_t, 6> requestBytes(const ReadRequest& request);

enum class Framing : std::uint8_t { Tcp, Rtu };

struct Reply {
    enum class Status : std::uint8_t { Data, Exception, Invalid };
    Status status = Status::Invalid;
    std::uint8_t exception = 0;       // Exception: the exception code
    std::vector<std::uint16_t> words; // Data: count registers, or count bits as 0 or 1
    std::string why;                  // Invalid: what did not fit
};

// The reply adu (MBAP header, unit id and PDU for TCP; unit id, PDU and CRC for RTU) to request,
// sent with transactionId (TCP only).
Reply checkReply(const ReadRequest& request, Framing framing, std::uint16_t transactionId,
                 std::span<const std::uint8_t> adu);

// The Modbus RTU checksum (CRC-16, polynomial 0xA001 reflected, start 0xFFFF).
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

} // namespace fieldbus
