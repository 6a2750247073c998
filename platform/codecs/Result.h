// The outcome of a decode or encode: the value, or a short reason a person can act on.
// Bad input is an ordinary outcome here, so no exceptions are thrown for it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace codecs {

// A failure reason, e.g. "pixel offset 9000 lies beyond the end of the file (4000 bytes)".
struct Error {
    std::string reason;
};

// An allocation that failed is an outcome too: the reason names what the memory was for, e.g.
// notEnoughMemory("a bitmap of 16384 x 4096 pixels").
inline Error notEnoughMemory(const std::string& what) {
    return Error{"not enough memory for " + what};
}

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

    // Empty when ok().
    const std::string& error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

// For operations that produce nothing but success or a reason.
using Status = Result<std::monostate>;
inline Status success() {
    return std::monostate{};
}

} // namespace codecs
