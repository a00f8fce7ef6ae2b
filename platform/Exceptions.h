#pragma once

#include <stdexcept>
#include <string>

// Base of the exceptions the archive layer raises. Loaders catch
// them where a file is read and turn them into a failure result.
class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when an archive is damaged or cannot be read or written as asked.
class CArchiveException : public CException {
public:
    enum Cause {
        none,
        generic,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    CArchiveException(Cause cause, const std::string& what);

    Cause m_cause;
};
