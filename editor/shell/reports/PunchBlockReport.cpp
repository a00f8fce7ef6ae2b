/*
 * Prints, for each card cage without a QPL card, which wires of the 25-pair cables carry which
 * card signal. WritePunchBlocks drives it: per cage and connector it writes the headings, hands
 * each card's pairs to WritePunchPairs3 or WritePunchPair1, then lists the spare pairs at the
 * cable's end. Those two choose the signal text from the card's type and settings, and WritePair
 * turns the pair index into two wire rows. No state is kept between calls; the running pair index
 * is the link from card to wire.
 */
#include "editor/shell/reports/PunchBlockReport.h"

#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/CardCageReport.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

// The 25-pair cable: per pair the first wire's colour and pin, the second
// wire's colour and pin.
struct CPairWires {
    const char* colour1;
    const char* pin1;
    const char* colour2;
    const char* pin2;
};
// Indexed from 0, so entry i is pair i + 1: its second wire sits on pin i + 1 and its first on pin
// i + 26. Index 6, for example, is pair 7, with RED/ORN on pin 32 and ORN/RED on pin 7.
constexpr CPairWires kPairs[25] = {{"WHT/BLU", "26", "BLU/WHT", "1"},  {"WHT/ORN", "27", "ORN/WHT", "2"},
                                   {"WHT/GRN", "28", "GRN/WHT", "3"},  {"WHT/BRN", "29", "BRN/WHT", "4"},
                                   {"WHT/SLT", "30", "SLT/WHT", "5"},  {"RED/BLU", "31", "BLU/RED", "6"},
                                   {"RED/ORN", "32", "ORN/RED", "7"},  {"RED/GRN", "33", "GRN/RED", "8"},
                                   {"RED/BRN", "34", "BRN/RED", "9"},  {"RED/SLT", "35", "SLT/RED", "10"},
                                   {"BLK/BLU", "36", "BLU/BLK", "11"}, {"BLK/ORN", "37", "ORN/BLK", "12"},
                                   {"BLK/GRN", "38", "GRN/BLK", "13"}, {"BLK/BRN", "39", "BRN/BLK", "14"},
                                   {"BLK/SLT", "40", "SLT/BLK", "15"}, {"YEL/BLU", "41", "BLU/YEL", "16"},
                                   {"YEL/ORN", "42", "ORN/YEL", "17"}, {"YEL/GRN", "43", "GRN/YEL", "18"},
                                   {"YEL/BRN", "44", "BRN/YEL", "19"}, {"YEL/SLT", "45", "SLT/YEL", "20"},
                                   {"VIO/BLU", "46", "BLU/VIO", "21"}, {"VIO/ORN", "47", "ORN/VIO", "22"},
                                   {"VIO/GRN", "48", "GRN/VIO", "23"}, {"VIO/BRN", "49", "BRN/VIO", "24"},
                                   {"VIO/SLT", "50", "SLT/VIO", "25"}};
// Upper bound for indexes into kPairs; it has to stay equal to the size of that array.
constexpr int kPairCount = 25;

// Columns are padded, not cut: the signal starts 61 characters in (6 + 9 + 9 + 8 + 10 + 19) unless
// a longer text pushes it right. The heading line in WritePunchBlocks uses the same widths and has
// to change with these.
std::string Row(const std::string& pair, const char* colour, const char* pin, const std::string& slot,
                const std::string& type, const std::string& name, const std::string& signal) {
    return Printf("%-6s%-9s%-9s%-8s%-10s%-19s%-s\n", pair.c_str(), colour, pin, slot.c_str(), type.c_str(),
                  name.c_str(), signal.c_str());
}

// Both rows of a pair (index from 0); a pair the cable does not have is
// not written.
void WritePair(int pair, const std::string& slot, const std::string& type, const std::string& name,
               const std::string& signal, CReportFile& file) {
    if (pair < 0 || pair >= kPairCount) {
        return;
    }
    const CPairWires& wires = kPairs[pair];
    file.WriteString(Row(Printf("%d", pair + 1), wires.colour1, wires.pin1, slot, type, name, signal));
    // The second wire belongs to the same pair, so number, slot, type and name stay blank and only
    // the signal is repeated.
    file.WriteString(Row(" ", wires.colour2, wires.pin2, " ", " ", " ", signal));
}

// Precondition: pair is 0 to 24. The loop in WritePunchBlocks keeps to this by stopping below
// kPairCount.
void WriteFreePair(int pair, CReportFile& file) {
    const CPairWires& wires = kPairs[pair];
    file.WriteString(Row(Printf("%d", pair + 1), wires.colour1, wires.pin1, "--", "--", "--", "Not Used"));
    file.WriteString(Row(" ", wires.colour2, wires.pin2, "--", "--", "--", "Not Used"));
}

// Both slot bounds are inclusive and count from 0. pairsPerCard also selects the writer: 3 means
// WritePunchPairs3, another value WritePunchPair1.
struct CConnector {
    const char* name;
    int firstSlot;
    int lastSlot;
    int pairsPerCard;
    int firstFreePair;  // index of the first pair listed as free at the end
};
// firstFreePair follows from slots times pairs: 8 slots of 3 use indexes 0 to 23 and leave 24,
// while 16 slots of 1 use 0 to 15 and leave 16 to 24. It must be worked out again when a slot
// range or pairsPerCard changes.
constexpr CConnector kConnectors[] = {{"J67", 0, 7, 3, 24}, {"J71", 8, 15, 3, 24}, {"J70", 0, 15, 1, 16}};

}  // namespace

bool CageHasQplCard(const CQelMap& map, int cage) {
    for (int slot = 0; slot < 16; ++slot) {
        const CCardDef* card = map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
        if (card != nullptr && card->GetCardType() == kCardTypeQpl) {
            return true;
        }
    }
    return false;
}

std::string PunchTypeText(int cardType) {
    // The card cage columns, but a QPL unpadded and the types that report
    // leaves out (and the QTI) unknown.
    if (cardType == kCardTypeQpl) {
        return "QPL";
    }
    // The lookup can yield null, which a std::string must not be built from, hence the test on the
    // next line.
    const char* text = cardType != kCardTypeQti ? CardCageTypeText(cardType) : nullptr;
    return text != nullptr ? text : "Unknown";
}

void WritePunchPairs3(const CQelMap& map, int pair, int slot, int cardType, const CCardDef& card,
                      CReportFile& file) {
    // Gives the pair's place within its card because a card's first index is a multiple of 3:
    // indexes 6, 7 and 8 become 0, 1 and 2. Slot, type and name are filled in for place 0 only, so
    // they show once per card.
    const int d = pair % 3;
    std::string slotText;
    std::string type;
    std::string name;
    if (d == 0) {
        slotText = Printf("%d", slot + 1);
        type = PunchTypeText(cardType);
        name = map.GetCardNameOf(card);
    }
    static constexpr const char* kNotUsed = "Not Used";
    const char* signalNames[3] = {kNotUsed, kNotUsed, kNotUsed};
    // Type code and class must both match before the TRC settings are read. With no control lines
    // the first pair is marked TX/RX and the second stays Not Used; otherwise they are TX and RX.
    // The third is MUX either way.
    if (const auto* trc = DynamicDowncast<CTrcInfo>(&card); cardType == kCardTypeTrc && trc != nullptr) {
        if (trc->m_nControlLines == 0) {
            signalNames[0] = "TX/RX";
        } else {
            signalNames[0] = "TX";
            signalNames[1] = "RX";
        }
        signalNames[2] = "MUX";
    } else if (cardType == kCardTypeTri) {
        signalNames[0] = "RX 1";
        signalNames[1] = "RX 2";
        signalNames[2] = "RX 3";
    } else if (cardType == kCardTypeTrTel) {
        signalNames[0] = "TX";
        signalNames[1] = "RX";
    }
    WritePair(pair, slotText, type, name, signalNames[d], file);
}

void WritePunchPair1(const CQelMap& map, int pair, int slot, int cardType, const CCardDef& card,
                     CReportFile& file) {
    // Stays in place for card types other than TRC and TRI, and for a card whose class does not
    // match its type code.
    std::string signal = "Not Used";
    if (const auto* trc = DynamicDowncast<CTrcInfo>(&card); cardType == kCardTypeTrc && trc != nullptr) {
        signal = trc->m_nLoggingOutput != 0 ? "PA" : "LOG";
    } else if (const auto* tri = DynamicDowncast<CTriInfo>(&card);
               cardType == kCardTypeTri && tri != nullptr) {
        signal = tri->m_nLoggingOutput != 0 ? "PA" : "LOG";
    }
    WritePair(pair, Printf("%d", slot + 1), PunchTypeText(cardType), map.GetCardNameOf(card), signal, file);
}

void WritePunchBlocks(const CQelMap& map, CReportFile& file,
                      const std::function<void(const std::string&)>& title) {
    for (int cage = 0; cage < map.m_qelInfo.m_wCageCount; ++cage) {
        if (CageHasQplCard(map, cage)) {
            continue;
        }
        for (const CConnector& connector : kConnectors) {
            title(Printf("Punch Block Report -- Card Cage %d %s", cage + 1, connector.name));
            file.WriteString(Printf("%-6s%-9s%-9s%-8s%-10s%-19s%-s\n", "Pair", "Color", "Pin#", "Slot",
                                    "Type", "Card Name", "Signal"));
            int pair = 0;
            for (int slot = connector.firstSlot; slot <= connector.lastSlot; ++slot) {
                const CCardDef* card =
                    map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
                if (card == nullptr) {
                    continue;
                }
                for (int i = 0; i < connector.pairsPerCard; ++i) {
                    if (connector.pairsPerCard == 3) {
                        WritePunchPairs3(map, pair + i, slot, card->GetCardType(), *card, file);
                    } else {
                        WritePunchPair1(map, pair + i, slot, card->GetCardType(), *card, file);
                    }
                }
                // Moves on by whole cards, which keeps the index a multiple of pairsPerCard as the
                // modulo in WritePunchPairs3 needs.
                pair += connector.pairsPerCard;
            }
            for (int free = connector.firstFreePair; free < kPairCount; ++free) {
                WriteFreePair(free, file);
            }
            file.WriteString("\n");
        }
    }
}
