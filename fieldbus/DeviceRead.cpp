/*
 * Reads one device by working through a stack of blocks. Each block is sent and recorded, and its
 * reply then decides whether values are taken, the block is split into two that go back on the
 * stack, or a lone atom is refused. Refusals and splits go through the caller's DeviceMemory,
 * which the planner is given too, so one cycle shapes the requests of the next.
 */
#include "DeviceRead.h"

#include "Codec.h"

#include <limits>

namespace fieldbus {
namespace {

constexpr std::uint8_t kIllegalDataAddress = 2;
constexpr std::uint8_t kIllegalDataValue = 3;
constexpr std::uint8_t kGatewayPathUnavailable = 0x0A;
constexpr std::uint8_t kGatewayTargetFailed = 0x0B;

// These two exceptions can come from a single bad address in the block, so smaller requests may
// still succeed. Another code, such as 4, is neither split nor remembered: its items just get no
// value in this cycle.
bool splits(const Reply& reply) {
    return reply.status == Reply::Status::Exception &&
           (reply.exception == kIllegalDataAddress || reply.exception == kIllegalDataValue);
}

// A gateway's word that the device behind it did not answer.
bool unreached(const Reply& reply) {
    return reply.status == Reply::Status::Exception &&
           (reply.exception == kGatewayPathUnavailable || reply.exception == kGatewayTargetFailed);
}

class Reading {
public:
    Reading(const Device& device, const std::vector<Item>& items, DeviceMemory& memory,
            const Exchanger& exchange)
        : m_device(device), m_items(items), m_memory(memory), m_exchange(exchange) {}

    DeviceRead run() {
        Plan plan = planBlocks(m_device, m_items, m_memory);
        m_result.tooWide = std::move(plan.tooWide);
        // Blocks still to send, the next one last.
        std::vector<Block> pending(plan.blocks.rbegin(), plan.blocks.rend());
        while (!pending.empty()) {
            Block block = std::move(pending.back());
            pending.pop_back();
            const Exchange exchange = send(block);
            if (exchange.kind != Exchange::Kind::Reply || unreached(exchange.reply))
                break; // the device is not reached: its other blocks would only wait as long
            // An exception proves the device is alive, an invalid reply does not, though the loop
            // still goes on to the next block. Gateway codes 0x0A and 0x0B have already left the
            // loop above.
            m_result.answered = m_result.answered || exchange.reply.status != Reply::Status::Invalid;
            if (exchange.reply.status == Reply::Status::Data)
                take(block, exchange.reply);
            else if (splits(exchange.reply) && block.atoms.size() > 1) {
                auto [left, right] = splitBlock(block, m_memory);
                // The right part is pushed first so that the left one is sent next. For atoms A
                // and B with B bad, the requests are AB, A, B, and B alone is refused.
                pending.push_back(std::move(right));
                pending.push_back(std::move(left));
            } else if (splits(exchange.reply))
                refuse(block.area, block.atoms.front());
        }
        // Moves the result out of the member, so run() is good for one call per Reading.
        return std::move(m_result);
    }

private:
    Exchange send(const Block& block) {
        const ReadRequest request{static_cast<std::uint8_t>(m_device.unit), block.area, block.start(),
                                  block.count()};
        Exchange exchange = m_exchange(request);
        // Recorded before the outcome is judged, so a request that timed out or could not be sent
        // is listed as well.
        RequestRecord record{request, exchange.kind, exchange.reply.status, exchange.reply.exception};
        m_result.requests.push_back(record);
        return exchange;
    }

    void take(const Block& block, const Reply& reply) {
        // A view into reply.words, valid only as long as the reply; what is kept from it is copied
        // as numbers.
        const AreaData data{block.start(), reply.words};
        for (const Atom& atom : block.atoms)
            for (const std::size_t i : atom.items) {
                const Point& point = m_items[i].point;
                const std::optional<std::uint32_t> bits = rawBits(point, data);
                const std::optional<double> raw = rawValue(point, data);
                if (!bits || !raw)
                    continue;
                m_result.values.push_back({m_items[i].tag, shownValue(point, *raw), *bits});
            }
    }

    void refuse(Area area, const Atom& atom) {
        m_memory.refuse(area, atom.start, atom.end);
        for (const std::size_t i : atom.items)
            m_result.refusedNow.push_back(m_items[i].tag);
    }

    // References to the caller's objects: a Reading must not outlive the readDevice call that
    // makes it.
    const Device& m_device;
    const std::vector<Item>& m_items;
    DeviceMemory& m_memory;
    const Exchanger& m_exchange;
    DeviceRead m_result;
};

} // namespace

std::string outcomeText(const RequestRecord& record) {
    // The kind is tested first because status and exception have a meaning only when a reply came.
    switch (record.kind) {
    case Exchange::Kind::Timeout:
        return "timeout";
    case Exchange::Kind::Refused:
        return "refused";
    case Exchange::Kind::Reply:
        break;
    }
    switch (record.status) {
    case Reply::Status::Data:
        return "ok";
    case Reply::Status::Exception:
        return "exception " + std::to_string(record.exception);
    case Reply::Status::Invalid:
        break;
    }
    return "invalid";
}

DeviceRead readDevice(const Device& device, const std::vector<Item>& items, DeviceMemory& memory,
                      const Exchanger& exchange) {
    return Reading(device, items, memory, exchange).run();
}

} // namespace fieldbus
