// The card runtimes' status decoding over any packets. The first byte picks
// the card (TRC, TRI, PIC, audio distribution card, local CIC); the rest is
// cut into packets (a length byte, then that many bytes), each taken as a
// status report: compared, taken and checked for errors, and for a TRC also
// read as a busy report and a patch group report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

class CDiscardingLog : public CErrorReportHost {
public:
    void RaiseError(int, uint8_t, uint16_t, CTime) override {}
    void ClearError(int, uint8_t, uint16_t) override {}
    void ClearLocationErrors(uint16_t, bool) override {}
    void ClearAllErrors() override {}
};

template <class R>
std::unique_ptr<CRtCardDef> MakeCard() {
    auto card = std::make_unique<R>();
    card->m_card.m_wCage = 1;
    card->m_card.m_wSlot = 2;
    card->ResetStatus();
    return card;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    (void)FuzzScratch();
    std::unique_ptr<CRtCardDef> card;
    int type = 0;
    switch (data[0] % 5) {
        case 0:
            card = MakeCard<CRtTrcInfo>();
            type = kCardTypeTrc;
            break;
        case 1:
            card = MakeCard<CRtTriInfo>();
            type = kCardTypeTri;
            break;
        case 2:
            card = MakeCard<CRtPicInfo>();
            type = kCardTypePic;
            break;
        case 3:
            card = MakeCard<CRtAdcInfo>();
            type = kCardTypeAdc;
            break;
        default:
            card = MakeCard<CRtLocalCicInfo>();
            type = kCardTypeCic;
            break;
    }
    CDiscardingLog log;
    auto* trc = dynamic_cast<CRtTrcInfo*>(card.get());
    size_t at = 1;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        const std::span<const uint8_t> packet(data + at + 1, length);
        at += 1 + length;
        (void)card->StatusChanged(packet);
        card->TakeStatus(packet);
        card->CheckStatusChange(&log, 0x12, type, packet);
        card->CheckSelfTest(&log, 0x12, type);
        if (trc != nullptr) {
            trc->TakeBusyStatus(packet);
            trc->TakePatchGroup(packet);
        }
    }
    return 0;
}
