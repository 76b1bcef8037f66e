#pragma once
#include <string>
#include <utility>
#include <variant>

#include "platform/core/Assert.h"

namespace platform {

// Why a call failed: a one-line message for the log or the user. A Result of any type is made
// from it (`return Failure{"cannot open " + path};`).
struct Failure {
    std::string message;
};

// What a fallible call gives back: its value, or the reason it failed. A caller that drops it
// has ignored a failure, so the compiler says so.
template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(Checked()); }
    const T& value() const& { return std::get<0>(Checked()); }
    T&& value() && { return std::get<0>(std::move(Checked())); }
    // Empty when the call succeeded.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string>& Checked() {
        JB_ASSERT(ok(), "read value() only after ok() said so; error() tells why the call failed");
        return state_;
    }
    const std::variant<T, std::string>& Checked() const {
        JB_ASSERT(ok(), "read value() only after ok() said so; error() tells why the call failed");
        return state_;
    }

    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace platform
