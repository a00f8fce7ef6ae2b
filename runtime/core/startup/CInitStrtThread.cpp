/*
 * Sets up the start-up thread's work and ends it. The constructor hands the services to a handler
 * and registers it with the base thread. Run prepares the handler's data once and then enters the
 * base thread's Run, whose exit code it returns. Preparation works on the handler's own
 * collaborators: position settings, local CIC definition, statistics and card table. ExitInstance
 * destroys the handler, so preparation must come before it.
 */
#include "runtime/core/startup/CInitStrtThread.h"

#include <stdexcept>
#include <string>

#include "model/cards/CAdcInfo.h"
#include "platform/Log.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/state/CPositionStores.h"
#include "runtime/core/statistics/CStatisticsStore.h"

namespace {

// A channel name's card index (0xFFFF, missing, for an empty or unknown name).
uint16_t ChannelIndex(const CCardTable& cards, const std::string& name) {
    // An empty name is never looked up, and a negative index becomes 0xFFFF, which
    // MarkDistributionChannel treats as no card.
    const int index = name.empty() ? -1 : cards.IndexOfName(name);
    return index < 0 ? uint16_t{0xFFFF} : static_cast<uint16_t>(index);
}

// Marks the card at the index as an audio distribution channel when it is a
// TRC or a TRI; false when no card is there.
bool MarkDistributionChannel(const CCardTable& cards, uint16_t index) {
    CCardDef* card = index == 0xFFFF ? nullptr : cards.GetCard(index);
    if (card == nullptr) {
        return false;
    }
    // A card that is neither kind stays unmarked but still counts as found.
    if (auto* trc = DynamicDowncast<CRtTrcInfo>(card); trc != nullptr) {
        trc->SetAudioDistributionChannel(1);
    } else if (auto* tri = DynamicDowncast<CRtTriInfo>(card); tri != nullptr) {
        tri->SetAudioDistributionChannel(1);
    }
    return true;
}

}  // namespace

CInitStrtThread::CInitStrtThread(CCICard* device, CInitStrtServices services)
    : CKelvoThread(device), m_handler(std::make_unique<CInitStrtProcessHndlr>(this, std::move(services))) {
    SetProcessHandler(m_handler.get());
}

// Defined here because the header only forward-declares the handler, and unique_ptr needs the
// complete type to delete it.
CInitStrtThread::~CInitStrtThread() = default;

void CInitStrtThread::PrepareStartUp() {
    CInitStrtProcessHndlr& handler = *m_handler;
    handler.Position().LoadDiagSettings();
    handler.Position().LoadSoftwareRevisions();
    // The local CIC definition answers at 0xFFFE: its card reference says so.
    CRtLocalCicInfo& localCic = handler.LocalCic();
    // The location is split into a card part and a low four-bit part: 0xFFFE gives 0xFFF and 14.
    localCic.m_card =
        CCardData(kCardTypeCic, CRtLocalCicInfo::kLocation >> 4, CRtLocalCicInfo::kLocation & 0x0F);
    localCic.ResetStatus();
    handler.Statistics().BuildRecords(handler.Cards());
    MarkAudioDistribution();
}

void CInitStrtThread::MarkAudioDistribution() {
    const CCardTable& cards = m_handler->Cards();
    for (const auto& [name, card] : cards.m_qelInfo.Cards()) {
        const auto* adc = DynamicDowncast<CAdcInfo>(card.get());
        if (adc == nullptr || card->GetCardType() != kCardTypeAdc) {
            continue;
        }
        // Both names are needed; the error carries this card's index, and no later card is
        // examined.
        if (adc->m_strSelectLoggingOutput.empty() || adc->m_strUnselectLoggingOutput.empty()) {
            m_handler->RaiseError(CInitStrtProcessHndlr::kErrAdcProgramming,
                                  static_cast<uint16_t>(card->m_card.CardIndex()));
            return;
        }
        MarkDistributionChannel(cards, ChannelIndex(cards, adc->m_strSelectLoggingOutput));
        // The unselect output's card decides whether the search ends: when none is there, the next
        // distribution card is tried.
        if (MarkDistributionChannel(cards, ChannelIndex(cards, adc->m_strUnselectLoggingOutput))) {
            return;
        }
    }
}

int CInitStrtThread::Run() {
    PrepareStartUp();
    return CKelvoThread::Run();
}

int CInitStrtThread::ExitInstance(int exitCode) {
    // The handler goes with the thread's work, once; the object then holds none.
    SetProcessHandler(nullptr);
    // The base was given a plain pointer to the handler, so it is cleared before the handler is
    // destroyed.
    m_handler.reset();
    return CKelvoThread::ExitInstance(exitCode);
}

CWorkerPtr<CKelvoThread> MakeInitStrtThread(CCICard* device, CInitStrtServices services) {
    try {
        // Only invalid_argument becomes a null result; other exceptions reach the caller.
        return MakeWorker<CInitStrtThread>(device, std::move(services));
    } catch (const std::invalid_argument& refused) {
        LogLine(std::string("Start-up: ") + refused.what());
        return nullptr;
    }
}
