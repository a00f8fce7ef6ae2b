#include "model/functions/CE911CallQueueDisplay.h"

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

IMPLEMENT_SERIAL_CLASS(CE911CallQueueDisplay, CData, 0)

CE911CallQueueDisplay::CE911CallQueueDisplay(const CE911CallQueueDisplay* source)
    : CData(129, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CE911CallQueueDisplay::Clone() const {
    return std::make_unique<CE911CallQueueDisplay>(this);
}

CE911CallQueueDisplay& CE911CallQueueDisplay::CopyFrom(const CE911CallQueueDisplay& other) {
    if (&other == this) {
        return *this;
    }
    CData::CopyFrom(other);
    m_nGroup = other.m_nGroup;
    m_nQueueType = other.m_nQueueType;
    m_nDaysOld = other.m_nDaysOld;
    m_columns.clear();
    for (const auto& column : other.m_columns) {
        auto copy = std::make_unique<CColumnDef>();
        copy->CopyFrom(*column);
        m_columns.push_back(std::move(copy));
    }
    return *this;
}

void CE911CallQueueDisplay::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_nGroup << m_nQueueType << m_nDaysOld;
        ar.WriteCount(m_columns.size());
        for (const auto& column : m_columns) {
            ar.WriteObject(column.get());
        }
    } else {
        uint32_t version = 0;
        ar >> version >> m_nGroup >> m_nQueueType >> m_nDaysOld;
        // Every object record takes at least its two-byte tag.
        const size_t count = ar.ReadCount(2);
        std::vector<std::unique_ptr<CColumnDef>> loaded;
        loaded.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            auto column = ar.ReadObject<CColumnDef>();
            if (column == nullptr) {
                // The display and its handler take every column as present.
                throw CArchiveException(CArchiveException::generic, "call queue column missing");
            }
            loaded.push_back(std::move(column));
        }
        for (auto& column : loaded) {
            m_columns.push_back(std::move(column));
        }
    }
    SerializeBase(ar);
}
