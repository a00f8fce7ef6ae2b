#pragma once

// What the background diagnostics' fuzz targets share: a processor of a
// running, supervising position at 0x15 with a printer PIC at 0x12, a
// redundant TRC pair at 0x23 and 0x24, a QPL and a QTI, every diagnostic
// setting on, its packets going nowhere and its clock moved by the target;
// and the check that nothing was written under the scratch root but the
// programming archive, the error log and *.dat and *.scn files below the
// groups folder.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"
#include "tests/fuzz/FuzzScratch.h"

namespace bkgnd_fuzz {

namespace fs = std::filesystem;

// Packets go nowhere.
class CNoSender final : public CPacketSender {
public:
    int Send(const CCardPacket&, CKelvoThread*) override { return 1; }
};

template <class D>
D* AddCard(const char* name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    D* raw = card.get();
    TheCardTable().m_qelInfo.SetCard(name, std::move(card));
    return raw;
}

struct CDispatchRig {
    CNoSender sender;
    CErrorLog log;
    std::unique_ptr<CBkGndDiagProcessHndlr> diag;
    uint32_t ticks = 1000;

    CDispatchRig() {
        FuzzScratch();
        ThePositionRuntime().SetPacketSender(&sender);
        AddCard<CPicInfo>("POS1", 1, 5);
        AddCard<CPicInfo>("PRINTPIC", 1, 2);
        AddCard<CTrcInfo>("TRC1", 2, 3)->SetBackupName("TRC2");
        AddCard<CTrcInfo>("TRC2", 2, 4)->SetBackupName("TRC1");
        AddCard<CQplInfo>("QPL1", 2, 6);
        AddCard<CQtiInfo>("QTI1", 2, 7);
        TheCardTable().m_qelInfo.m_strDiagPrintPrimary = "PRINTPIC";
        TheCardTable().BuildCardTable(&TheCardTable());
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetStartupState(5);
            card->SetInService(1);
        }
        CPositionState& position = ThePositionState();
        position.SetOwnAddress(0x15);
        position.SetScp();
        position.m_nScpActive.store(1);
        position.SetState(PS_RUNNING);
        std::array<uint8_t, CPositionState::kDiagSettingsSize> settings{};
        for (size_t setting = 0; setting < 6; ++setting) {
            settings[setting * 4] = 1;
        }
        position.SetDiagSettings(settings);
        CBkGndDiagServices services;
        services.errorLog = &log;
        services.ticks = [this] { return ticks; };
        services.sleep = [](std::chrono::milliseconds) {};
        diag = std::make_unique<CBkGndDiagProcessHndlr>(nullptr, services);
        diag->ResumeSupervision();
    }
};

inline CDispatchRig& Rig() {
    static CDispatchRig rig;
    return rig;
}

// A file the dispatch may write: the programming archive (and its part
// file) at the root, *.dat and *.scn files below the groups folder.
inline bool MayExist(const fs::path& root, const fs::path& file) {
    const fs::path relative = file.lexically_relative(root);
    const std::string name = relative.string();
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    if (name == "PgmFiles.zip" || name == "PgmFiles.zip.part" || lower(name) == "groups/errors.log") {
        return true;
    }
    const std::string extension = lower(file.extension().string());
    return relative.begin() != relative.end() && lower(relative.begin()->string()) == "groups" &&
           (extension == ".dat" || extension == ".scn");
}

// Stops the run when a file lies under the scratch root that no dispatch
// may write.
inline void CheckWrittenFiles() {
    const fs::path& root = FuzzScratch().Root();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_directory() && !MayExist(root, it->path())) {
            std::fprintf(stderr, "the diagnostics wrote %s\n", it->path().c_str());
            std::abort();
        }
    }
}

}  // namespace bkgnd_fuzz
