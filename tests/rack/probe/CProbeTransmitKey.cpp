#include "tests/rack/probe/CProbeTransmitKey.h"

#include <string>

#include "model/FunctionFactory.h"
#include "model/NotificationIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "tests/rack/probe/CProbeReporter.h"

CProbeTransmitKey::CProbeTransmitKey(CProbeReporter& reporter, uint16_t cardIndex)
    : m_reporter(reporter), m_cardIndex(cardIndex) {
    m_function = CreateFunctionObject(CTransmitBaseHndlr::kTypeTransmit);
    m_function->m_wBindingKind = BIND_TRC;
    if (const CCardDef* card = TheCardTable().GetCard(cardIndex)) {
        m_function->m_card = card->m_card;
    }
    m_handler = std::make_unique<CTransmitHndlr>();
    m_handler->m_pFunctionData = m_function.get();
    m_handler->RegisterHandler();
    m_handler->InitHandler();
}

CProbeTransmitKey::~CProbeTransmitKey() {
    m_handler.reset();
}

void CProbeTransmitKey::PostNotification(uint32_t id, intptr_t param) {
    m_reporter.PostNotification(id, param);
    if (id == NotifyId::ChannelBusy && (param & 0xFF) == m_cardIndex) {
        std::lock_guard guard(m_lock);
        ++m_nPending;
    }
}

void CProbeTransmitKey::Toggle() {
    int event = m_bPressed ? 0 : 1;
    m_bPressed = !m_bPressed;
    if (event == 1) {
        const int accepted = m_handler->CanPress(event);
        m_reporter.Report("transmit press " + std::to_string(accepted));
        if (accepted == 0) {
            m_bPressed = false;
            return;
        }
    } else {
        m_reporter.Report("transmit release");
        if (m_handler->CanPress(event) == 0) {
            return;
        }
    }
    m_handler->OnKey(nullptr, event, nullptr, 1);
    ReportState();
}

void CProbeTransmitKey::RunPending() {
    int pending = 0;
    {
        std::lock_guard guard(m_lock);
        pending = m_nPending;
        m_nPending = 0;
    }
    for (; pending > 0; --pending) {
        CTransmitBaseHndlr::UpdateChannelTransmitState(m_cardIndex);
        ReportState();
    }
}

void CProbeTransmitKey::ReportState() {
    const CRtTrcInfo* trc = CTransmitBaseHndlr::TrcAt(m_cardIndex);
    const int32_t state = trc != nullptr ? trc->GetTransmitStateWord() : -1;
    if (state != m_nReported) {
        m_nReported = state;
        m_reporter.Report("transmit state " + std::to_string(state));
    }
}
