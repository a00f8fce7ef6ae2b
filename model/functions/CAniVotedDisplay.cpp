#include "model/functions/CAniVotedDisplay.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAniVotedDisplay, 101, 0x0002)

void CAniVotedDisplay::CopyOwnFields(const CAniVotedDisplay& other) {
    m_nShowTime = other.m_nShowTime;
    m_nShowDate = other.m_nShowDate;
    m_nShowCallerId = other.m_nShowCallerId;
    m_nShowGroup = other.m_nShowGroup;
    m_nShowVotedChannel = other.m_nShowVotedChannel;
    std::vector<std::unique_ptr<CAniVotedListEntry>> list;
    list.reserve(other.m_voterList.size());
    for (const auto& entry : other.m_voterList) {
        auto copy = std::make_unique<CAniVotedListEntry>();
        copy->CopyFrom(*entry);
        list.push_back(std::move(copy));
    }
    m_voterList = std::move(list);
}

void CAniVotedDisplay::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    for (int32_t* flag :
         {&m_nShowTime, &m_nShowDate, &m_nShowCallerId, &m_nShowGroup, &m_nShowVotedChannel}) {
        ExchangeAsWord(ar, *flag);
    }
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_voterList);
    } else {
        m_voterList = ReadObjectList<CAniVotedListEntry>(ar, NullEntries::refused);
    }
    SerializeBase(ar);
}
