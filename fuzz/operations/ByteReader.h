// The fuzz input read front to back as the arguments of host calls. Past the end every read gives
// zeros, so any input is a complete sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t Word() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t Dword() {
        const std::uint32_t low = Word();
        return low | (static_cast<std::uint32_t>(Word()) << 16);
    }
    float FloatBits() {
        const std::uint32_t bits = Dword();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Up to nSize bytes into p; the rest of p is zero.
    void Fill(void* p, std::size_t nSize) {
        auto* out = static_cast<std::uint8_t*>(p);
        for (std::size_t i = 0; i < nSize; ++i)
            out[i] = Byte();
    }
    // A text of up to nMax bytes, its length read first; the bytes may hold anything, NUL included.
    std::string Text(std::size_t nMax) {
        std::string text(Byte() % (nMax + 1), '\0');
        Fill(text.data(), text.size());
        return text;
    }
    template <typename T, std::size_t N> const T& Pick(const T (&choices)[N]) { return choices[Byte() % N]; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzz
