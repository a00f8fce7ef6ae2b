#pragma once

#include <memory>
#include <string>

#include "model/cards/NewCardDef.h"
#include "model/sysmap/CQelMap.h"

// The large system map of the editor benchmarks: 16 cages of 16 cards of
// every type (256 cards, each with a comment and its section names) and
// 1,000 entries in each of the three ANI lists.
inline void FillFullSystemMap(CQelMap& map) {
    constexpr int kCards = 256;
    constexpr int kAniEntries = 1000;
    constexpr int kTypes[] = {kCardTypeTrc,   kCardTypeTri, kCardTypePic, kCardTypeAdc,
                              kCardTypeTrTel, kCardTypeQpl, kCardTypeQti};
    map.m_qelInfo.m_wCageCount = 16;
    for (int i = 0; i < kCards; ++i) {
        std::unique_ptr<CCardDef> card = NewCardDef(kTypes[i % 7]);
        card->m_card.m_wCage = static_cast<uint16_t>(i / 16);
        card->m_card.m_wSlot = static_cast<uint16_t>(i % 16);
        card->m_strComment = "Card comment " + std::to_string(i);
        const std::string name = "Cage" + std::to_string(i / 16 + 1) + "Slot" + std::to_string(i % 16 + 1);
        card->SetLineName(name, 1);
        for (int line = 2; line <= 4; ++line) {
            card->SetLineName(name + static_cast<char>('A' + line - 1), line);
        }
        map.SetCard(name, std::move(card));
    }
    for (CQelInfo::AniList* list :
         {&map.m_qelInfo.m_aniMdc1200, &map.m_qelInfo.m_aniGeStar, &map.m_qelInfo.m_aniTranscrypt}) {
        for (int i = 0; i < kAniEntries; ++i) {
            (*list)[std::to_string(100000 + i)] = std::make_unique<CAniListEntry>(
                "Unit " + std::to_string(i), "Group " + std::to_string(i % 20));
        }
    }
}
