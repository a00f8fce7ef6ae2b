/*
 * Puts "archive: " before the message and keeps the cause for handlers.
 */
#include "platform/Exceptions.h"

CArchiveException::CArchiveException(Cause cause, const std::string& what)
    : CException("archive: " + what), m_cause(cause) {}
