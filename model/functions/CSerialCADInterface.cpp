#include "model/functions/CSerialCADInterface.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialCADInterface, 51, 0x4000)

void CSerialCADInterface::CopyOwnFields(const CSerialCADInterface& other) {
    m_wStringLength = other.m_wStringLength;
    m_wTimeout = other.m_wTimeout;
    m_bEchoCharacters = other.m_bEchoCharacters;
    m_wDataLength = other.m_wDataLength;
    m_wParity = other.m_wParity;
    m_wStopBits = other.m_wStopBits;
    m_wComPort = other.m_wComPort;
    m_wBaudRate = other.m_wBaudRate;
    m_wReserved = other.m_wReserved;
    m_translations.clear();
    m_translations.reserve(other.m_translations.size());
    for (const auto& entry : other.m_translations) {
        std::unique_ptr<CSerialCADMacro> copy;
        if (entry != nullptr) {
            copy = std::make_unique<CSerialCADMacro>();
            copy->CopyFrom(*entry);
        }
        m_translations.push_back(std::move(copy));
    }
}

void CSerialCADInterface::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wStringLength);
    Exchange(ar, m_wTimeout);
    ExchangeAsWord(ar, m_bEchoCharacters);
    Exchange(ar, m_wDataLength);
    Exchange(ar, m_wParity);
    Exchange(ar, m_wStopBits);
    Exchange(ar, m_wComPort);
    Exchange(ar, m_wBaudRate);
    Exchange(ar, m_wReserved);
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_translations);
    } else {
        // Every entry is checked to be a translation entry, so that nothing
        // of another class is ever taken for one; the list read replaces the
        // one held only once it is complete.
        m_translations = ReadObjectList<CSerialCADMacro>(ar, NullEntries::kept);
    }
    SerializeBase(ar);
}
