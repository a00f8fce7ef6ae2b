#include "model/functions/CSerialCADInterface.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CSerialCADInterface, 51, 0x4000)

CSerialCADInterface& CSerialCADInterface::CopyFrom(const CSerialCADInterface& other) {
    if (&other == this) {
        return *this;
    }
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
    CData::CopyFrom(other);
    return *this;
}

void CSerialCADInterface::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wStringLength, m_wTimeout);
    ArchiveWordAs32(ar, m_bEchoCharacters);
    ArchiveFields(ar, m_wDataLength, m_wParity, m_wStopBits, m_wComPort, m_wBaudRate, m_wReserved);
    if (ar.IsStoring()) {
        ar.WriteCount(m_translations.size());
        for (const auto& entry : m_translations) {
            ar.WriteObject(entry.get());
        }
    } else {
        // Every entry is checked to be a translation entry, so that nothing
        // of another class is ever taken for one. The list read replaces the
        // one held only once it is complete.
        const size_t count = ar.ReadCount(sizeof(uint16_t));
        std::vector<std::unique_ptr<CSerialCADMacro>> entries;
        entries.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            entries.push_back(ar.ReadObject<CSerialCADMacro>());
        }
        m_translations = std::move(entries);
    }
    SerializeBase(ar);
}
