/*
 * A key and its handler are built over one channel's card, and two flows drive them: Toggle runs
 * presses and releases through the key press flow, while PostNotification puts notifications from
 * other threads in a queue that RunPending empties. Both flows lead to ReportState, which writes
 * the channel's state word only when it differs from the last one written. m_lock guards the queue
 * alone; the pressed flag and the last reported state are used without it, so Toggle and
 * RunPending must share a thread.
 */
#include "tests/rack/probe/CProbeTransmitKey.h"

#include <string>

#include "model/FunctionFactory.h"
#include "model/NotificationIds.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CChannelCell.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/radio/CChannelCellHndlr.h"
#include "runtime/keys/radio/CChannelCellView.h"
#include "tests/rack/probe/CProbeKeyView.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

// A channel cell's key view without a screen: it reports the indicator its
// activity line shows whenever that changes.
class CProbeCellView final : public CProbeKeyView, public CChannelCellView {
public:
    CProbeCellView(CProbeReporter& reporter, std::unique_ptr<CData> function)
        : CProbeKeyView(std::move(function)), m_reporter(reporter) {}

    void SetActivityIndicator(int code) override {
        if (code != m_nActivity) {
            m_nActivity = code;
            m_reporter.Report("cell activity " + std::to_string(code));
        }
    }
    void SetStateIndicator(int) override {}
    void SetChannelName(std::string_view, int) override {}
    void SetPatchNumber(int) override {}
    void InvertIndicatorBand() override {}

private:
    CProbeReporter& m_reporter;
    // Starting at 179 means that a first indicator of 179 brings no line.
    int m_nActivity = 179;
};

}  // namespace

CProbeTransmitKey::CProbeTransmitKey(CProbeReporter& reporter, uint16_t cardIndex, bool cell)
    : m_reporter(reporter), m_cardIndex(cardIndex) {
    const CCardDef* card = TheCardTable().GetCard(cardIndex);
    std::unique_ptr<CKeyView> view;
    if (cell) {
        auto data = std::make_unique<CChannelCell>();
        data->m_wBindingKind = BIND_TRC;
        data->m_wTxBindingKind = BIND_ABOVE;
        if (card != nullptr) {
            data->m_card = card->m_card;
        }
        view = std::make_unique<CProbeCellView>(reporter, std::move(data));
    } else {
        std::unique_ptr<CData> data = CreateFunctionObject(CTransmitBaseHndlr::kTypeTransmit);
        data->m_wBindingKind = BIND_TRC;
        if (card != nullptr) {
            data->m_card = card->m_card;
        }
        view = std::make_unique<CProbeKeyView>(std::move(data));
    }
    m_key = std::make_unique<CRtFunction>(std::move(view));
    if (cell) {
        m_key->InstallHandler(std::make_unique<CChannelCellHndlr>());
    } else {
        m_key->InstallHandler(std::make_unique<CTransmitHndlr>());
    }
    // Not owned, and Toggle dereferences it directly, so a handler installed above must be a
    // CTransmitHndlr or derive from it.
    m_pKey = dynamic_cast<CTransmitHndlr*>(m_key->GetHandler());
}

CProbeTransmitKey::~CProbeTransmitKey() = default;

void CProbeTransmitKey::PostNotification(uint32_t id, intptr_t param) {
    // Queued under the lock the reporter's line is written in: once a test
    // has read the line, the notification runs ahead of what it does next.
    std::lock_guard guard(m_lock);
    // Called with m_lock held, so the reporter must not post back here.
    m_reporter.PostNotification(id, param);
    if (id == NotifyId::ChannelBusy || id == NotifyId::CardReady || id == NotifyId::SwitchToTrcBackup) {
        m_pending.emplace_back(id, param);
    }
}

void CProbeTransmitKey::Toggle() {
    const int event = m_bPressed ? 0 : 1;
    m_bPressed = !m_bPressed;
    if (event == 0) {
        m_reporter.Report("transmit release");
    }
    const int accepted = RunKeyPressFlow(*m_pKey, event, nullptr);
    if (event == 1) {
        m_reporter.Report("transmit press " + std::to_string(accepted));
        // A refused press clears the flag again, so the next call is another press, not a release:
        // two refusals in a row give "transmit press 0" twice.
        if (accepted == 0) {
            m_bPressed = false;
        }
    }
    if (accepted != 0) {
        ReportState();
    }
    if (event == 0) {
        m_reporter.Report("transmit key shown " + std::to_string(m_pKey->GetKeyState()));
    }
}

void CProbeTransmitKey::RunPending() {
    for (;;) {
        std::pair<uint32_t, intptr_t> next;
        {
            // The lock covers only the take, so a notification posted while a handler runs can be
            // queued without deadlock, and this same loop picks it up.
            std::lock_guard guard(m_lock);
            if (m_pending.empty()) {
                return;
            }
            next = m_pending.front();
            m_pending.pop_front();
        }
        const auto [id, param] = next;
        if (id == NotifyId::ChannelBusy) {
            // The channel is the low byte: 0x0105 gives 5.
            CTransmitBaseHndlr::UpdateChannelTransmitState(static_cast<uint16_t>(param & 0xFF));
        } else {
            // A switch names the new card in its low word.
            m_statusHandlers.OnCardReady(static_cast<uint16_t>(param & 0x0FFF));
        }
        ReportState();
    }
}

void CProbeTransmitKey::ReportState() {
    const CRtTrcInfo* trc = CTransmitBaseHndlr::TrcAt(m_cardIndex);
    // -1 stands for no channel entry and is also the starting value, so nothing is reported until
    // an entry gives another state.
    const int32_t state = trc != nullptr ? trc->GetTransmitStateWord() : -1;
    if (state != m_nReported) {
        m_nReported = state;
        m_reporter.Report("transmit state " + std::to_string(state));
    }
}
