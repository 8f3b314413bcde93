#pragma once
// The framework's error kinds for programming faults and bad data. Each carries its message text
// exactly as given, so callers and tests can compare the fixed texts.
#include <stdexcept>
#include <string>

namespace Ostrel::Exceptions {

class OstrelException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument that the operation cannot accept (wrong length, missing key, duplicate key).
class ArgumentException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// A call that is not valid in the object's current state.
class InvalidOperationException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// Data that does not verify or cannot be decoded.
class InvalidDataException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// An operation that this object or platform does not offer.
class NotSupportedException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// An operation that no part of the build implements (no adaptor found for it).
class NotImplementedException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// A value of another type than the one the operation needs (wrong options object).
class InvalidCastException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

// The program may not go on as written (an expired reminder to fix code).
class InvalidProgramException : public OstrelException {
public:
    using OstrelException::OstrelException;
};

} // namespace Ostrel::Exceptions
