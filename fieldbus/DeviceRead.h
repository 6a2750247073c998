// One device's part of a poll cycle: its items planned into blocks, each block exchanged with the
// device, and the values of the blocks it answered. A block answered with exception 2 (illegal data
// address) or 3 (illegal data value) is split and retried down to single atoms; the splits and the
// atoms refused alone are kept in the device's memory for the next cycles. The first request that
// times out or cannot be sent ends the device's cycle, so that a dead device costs one timeout.
// How a request travels is the exchanger's business (a connection, or a fuzzer's bytes).
#pragma once

#include "Frame.h"
#include "Plan.h"

#include <functional>
#include <string>
#include <vector>

namespace fieldbus {

struct Exchange {
    enum class Kind : std::uint8_t { Reply, Timeout, Refused };
    Kind kind = Kind::Timeout;
    Reply reply; // Kind::Reply: checked against the request
};

using Exchanger = std::function<Exchange(const ReadRequest&)>;

struct RequestRecord {
    ReadRequest request;
    Exchange::Kind kind = Exchange::Kind::Timeout;
    Reply::Status status = Reply::Status::Invalid;
    std::uint8_t exception = 0;
};

// "ok", "exception 2", "timeout", "refused" or "invalid".
std::string outcomeText(const RequestRecord& record);

struct ItemValue {
    std::size_t tag = 0;
    double shown = 0;       // raw x scale + bias; not a number when the device sent none
    std::uint32_t bits = 0; // the raw value's bits, for alarm masks
};

struct DeviceRead {
    std::vector<ItemValue> values;       // items of the blocks the device answered with data
    std::vector<RequestRecord> requests; // in the order sent
    bool answered = false;               // the device itself replied at least once
    std::vector<std::size_t> tooWide;    // tags of items no request of this device can hold
    std::vector<std::size_t> refusedNow; // tags of items the device refused alone in this cycle
};

DeviceRead readDevice(const Device& device, const std::vector<Item>& items, DeviceMemory& memory,
                      const Exchanger& exchange);

} // namespace fieldbus
