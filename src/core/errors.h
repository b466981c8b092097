// Exceptions raised by the core value types and helpers.
#pragma once

#include <stdexcept>
#include <string>

namespace cascade {

// A text that does not hold the expected form (a cell, a range, a composite format).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A required argument was absent; the message names the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter)
        : std::invalid_argument("Value cannot be null. (Parameter '" + parameter + "')"),
          parameter_(parameter) {}

    const std::string& parameter() const { return parameter_; }

private:
    std::string parameter_;
};

}  // namespace cascade
