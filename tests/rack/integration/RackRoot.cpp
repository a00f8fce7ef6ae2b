/*
 * Builds a position's configuration root on disk and edits it afterwards. WriteRackRoot makes the
 * folders and a new system map; the functions that pair cards, set printers, set a delay or name a
 * line each load that map, change it in memory and save it whole through EditRackMap. They share
 * no state but the file, so the root must be written before an edit, and successive edits add up.
 * The diagnostic settings and line assignments are separate files laid out byte by byte here.
 */
#include "tests/rack/integration/RackRoot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/NewCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "tools/SampleConfig.h"

bool WriteRackRoot(const std::filesystem::path& root, const std::vector<RackCardSpec>& cards,
                   const std::string& scp, std::string& error) {
    CQelMap map;
    CQelInfo& info = map.m_qelInfo;
    std::vector<std::string> channels;
    // The channel names are gathered before any card is made, so an audio distribution card finds
    // its two channels even when it stands ahead of them in the list.
    for (const RackCardSpec& spec : cards) {
        if (spec.type == kCardTypeTrc || spec.type == kCardTypeTri) {
            channels.push_back(spec.name);
        }
    }
    int cages = 1;
    for (const RackCardSpec& spec : cards) {
        std::unique_ptr<CCardDef> card = NewCardDef(spec.type);
        // The rack simulates the card classes only, not a plain definition.
        const CCardDef& made = *card;
        // typeid compares the exact dynamic type; a dynamic_cast to CCardDef would succeed for the
        // derived card classes too. The return comes before anything is written to disk.
        if (typeid(made) == typeid(CCardDef)) {
            error = "no card of type " + std::to_string(spec.type);
            return false;
        }
        // With fewer than two channels in the list the card keeps the logging outputs it was made
        // with.
        if (auto* adc = dynamic_cast<CAdcInfo*>(card.get()); adc != nullptr && channels.size() >= 2) {
            adc->m_strSelectLoggingOutput = channels[0];
            adc->m_strUnselectLoggingOutput = channels[1];
        }
        card->m_card.m_wCage = static_cast<uint16_t>(spec.cage);
        card->m_card.m_wSlot = static_cast<uint16_t>(spec.slot);
        // A type beyond the count table is still added to the map but not counted; a negative one
        // turns into a huge size_t and fails the same test.
        if (static_cast<size_t>(spec.type) < info.m_wCardCount.size()) {
            ++info.m_wCardCount[static_cast<size_t>(spec.type)];
        }
        // Cages are numbered from 0, so the count is the highest number plus one: a card in cage 2
        // gives 3, and an empty list leaves 1.
        cages = std::max(cages, spec.cage + 1);
        // Ownership passes to the map here, so the card's fields are all set beforehand.
        info.SetCard(spec.name, std::move(card));
    }
    info.m_wCageCount = static_cast<uint16_t>(cages);
    info.m_strScpPosition = scp;

    const std::filesystem::path groups = SampleGroupsFolder(root);
    std::error_code ec;
    std::filesystem::create_directories(groups, ec);
    std::filesystem::create_directories(root / "PROGRAM", ec);
    if (ec) {
        error = "cannot make " + groups.string() + ": " + ec.message();
        return false;
    }
    if (!map.Save(groups / "QELMAP.DAT")) {
        error = "cannot write the system map under " + groups.string();
        return false;
    }
    return true;
}

bool WriteRackDiagSettings(const std::filesystem::path& root, const RackDiagSettings& settings) {
    // Ten bytes of password, then nine 32-bit settings, low byte first.
    std::array<uint8_t, 10 + 9 * 4> bytes{};
    // The order is that of the settings in the file. Six of the nine are given; the last three
    // stay 0 from the array's initialization.
    const bool values[] = {settings.cardPolling, settings.trcAudioTest, settings.busTest,
                           settings.gscBusTest,  settings.alarmTone,    settings.periodicSwitching};
    for (size_t i = 0; i < std::size(values); ++i) {
        // Only the low byte of each setting is written, the other three being zero already:
        // busTest, at i = 2, lands at byte 18.
        bytes[10 + i * 4] = values[i] ? 1 : 0;
    }
    // The stream does not make folders, so WriteRackRoot must have made the groups folder first.
    std::ofstream out(SampleGroupsFolder(root) / "diagset.set", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return static_cast<bool>(out);
}

namespace {

// Loads the root's system map, lets `change` edit it and saves it.
template <typename Change>
bool EditRackMap(const std::filesystem::path& root, std::string& error, Change change) {
    const std::filesystem::path mapPath = root / "GROUPS" / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(mapPath)) {
        error = "cannot read " + mapPath.string();
        return false;
    }
    // A change that returns false leaves the file untouched, and has to fill in the error itself.
    if (!change(map.m_qelInfo)) {
        return false;
    }
    if (!map.Save(mapPath)) {
        error = "cannot write " + mapPath.string();
        return false;
    }
    return true;
}

}  // namespace

bool PairRackCards(const std::filesystem::path& root, const std::string& first, const std::string& second,
                   std::string& error) {
    // Both cards are looked up before either is changed, so a pairing is never half made. When
    // both are missing, the error names the first.
    return EditRackMap(root, error, [&](CQelInfo& info) {
        CCardDef* a = info.LookupCard(first);
        CCardDef* b = info.LookupCard(second);
        if (a == nullptr || b == nullptr) {
            error = "no card " + (a == nullptr ? first : second) + " in the system map";
            return false;
        }
        a->SetBackupName(second);
        b->SetBackupName(first);
        return true;
    });
}

bool SetRackPrinters(const std::filesystem::path& root, const std::string& diagnosticsPic,
                     const std::string& statisticsPic, std::string& error) {
    // The names are stored without looking the cards up, so this fails only when the map cannot be
    // read or written.
    return EditRackMap(root, error, [&](CQelInfo& info) {
        // A settings word of 0 with a PIC's name enables a printer.
        info.m_wDiagPrintSwitch = 0;
        info.m_strDiagPrintPrimary = diagnosticsPic;
        info.m_wStatsPrintSwitch = 0;
        info.m_strStatsPrintPrimary = statisticsPic;
        return true;
    });
}

bool SetRackInterPageDelay(const std::filesystem::path& root, const std::string& card, int ms,
                           std::string& error) {
    return EditRackMap(root, error, [&](CQelInfo& info) {
        // The cast gives null both for a missing card and for one of another type, so the two
        // cases share one error.
        auto* trc = dynamic_cast<CTrcInfo*>(info.LookupCard(card));
        if (trc == nullptr) {
            error = "no TRC " + card + " in the system map";
            return false;
        }
        trc->m_nInterPageDelay = ms;
        return true;
    });
}

bool WriteLineAssignments(const std::filesystem::path& file, int assigned) {
    constexpr int kRecords = 64;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flag goes to the records numbered below `assigned`: with 2, records 0 and 1 are in use
    // and 2 to 63 are not. Zero marks none, and 64 or more marks them all. The two values stay
    // within one byte, reaching 0x4F and 0x5F at record 63.
    for (int n = 0; n < kRecords; ++n) {
        // Value A, the record number, value B, the assigned flag (32 bits), a spare word.
        const std::array<uint8_t, 12> record = {static_cast<uint8_t>(0x10 + n),
                                                0,
                                                static_cast<uint8_t>(n),
                                                0,
                                                static_cast<uint8_t>(0x20 + n),
                                                0,
                                                static_cast<uint8_t>(n < assigned ? 1 : 0),
                                                0,
                                                0,
                                                0,
                                                0,
                                                0};
        out.write(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return static_cast<bool>(out);
}

bool NameRackLine(const std::filesystem::path& root, const std::string& card, int line,
                  const std::string& name, std::string& error) {
    return EditRackMap(root, error, [&](CQelInfo& info) {
        CCardDef* def = info.LookupCard(card);
        if (def == nullptr) {
            error = "no card " + card + " in the system map";
            return false;
        }
        def->SetLineName(name, line);
        return true;
    });
}
