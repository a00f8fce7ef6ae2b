#include "platform/Exceptions.h"

CArchiveException::CArchiveException(Cause cause, const std::string& what)
    : CException("archive: " + what), m_cause(cause) {}

CFileException::CFileException(Cause cause, const std::string& fileName, const std::string& what)
    : CException("file " + fileName + ": " + what), m_cause(cause), m_strFileName(fileName) {}
