#pragma once

#include <functional>
#include <string>

class CCardDef;
class CQelMap;
class CReportFile;

// The punch block wiring of the card cages: each cage's connectors J67
// (slots 1 to 8, three pairs a card), J71 (slots 9 to 16, three pairs a
// card) and J70 (every slot, one pair a card), 25 pairs each.

// Whether any slot of the cage holds a QPL card (such a cage is not wired
// through these connectors and is left out).
bool CageHasQplCard(const CQelMap& map, int cage);
std::string PunchTypeText(int cardType);
// One pair of a card on a three-pair connector; pair index p is the card's
// (p mod 3)-th pair.
void WritePunchPairs3(const CQelMap& map, int pair, int slot, int cardType, const CCardDef& card,
                      CReportFile& file);
// The pair of a card on J70.
void WritePunchPair1(const CQelMap& map, int pair, int slot, int cardType, const CCardDef& card,
                     CReportFile& file);
// The connector blocks of every cage without a QPL card; `title` appends the
// title block of a connector's page.
void WritePunchBlocks(const CQelMap& map, CReportFile& file,
                      const std::function<void(const std::string&)>& title);
