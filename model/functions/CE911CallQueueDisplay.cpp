#include "model/functions/CE911CallQueueDisplay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallQueueDisplay, 129, 0x4000)

void CE911CallQueueDisplay::CopyOwnFields(const CE911CallQueueDisplay& other) {
    m_nGroup = other.m_nGroup;
    m_nQueueType = other.m_nQueueType;
    m_nDaysOld = other.m_nDaysOld;
    m_columns.clear();
    for (const auto& column : other.m_columns) {
        auto copy = std::make_unique<CColumnDef>();
        copy->CopyFrom(*column);
        m_columns.push_back(std::move(copy));
    }
}

void CE911CallQueueDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nGroup);
    Exchange(ar, m_nQueueType);
    Exchange(ar, m_nDaysOld);
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_columns);
    } else {
        // The display and its handler take every column as present.
        for (auto& column : ReadObjectList<CColumnDef>(ar, NullEntries::refused)) {
            m_columns.push_back(std::move(column));
        }
    }
    SerializeBase(ar);
}
