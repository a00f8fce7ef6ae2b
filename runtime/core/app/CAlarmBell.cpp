/*
 * Turns alarm notifications and bell button presses into changes of the bell indicator, the relay
 * and the tone. OnCommand maps an id to its handler; the alarm handlers update the indicator first
 * and then switch the relay, while the button handler leaves the relay alone. The bell's state and
 * counts live in the indicator, so nothing is remembered here.
 */
#include "runtime/core/app/CAlarmBell.h"

#include "model/CardOpcodes.h"
#include "runtime/core/app/CAlarmRelay.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

CAlarmBell::CAlarmBell(CAlarmBellIndicator& indicator, CAlarmRelay& relay, CAlarmToneHost& tone)
    : m_indicator(indicator), m_relay(relay), m_tone(tone) {}

void CAlarmBell::OnErrorAlarm() {
    m_indicator.RaiseAlarm(CAlarmBellIndicator::AlarmError);
    m_relay.Switch(true);
}

void CAlarmBell::OnCautionAlarm() {
    m_indicator.RaiseAlarm(CAlarmBellIndicator::AlarmCaution);
    // The count is read after the caution was raised. With one error counted and then a caution,
    // the relay is left as it was.
    if (m_indicator.GetErrorAlarmCount() == 0) {
        m_relay.Switch(false);
    }
}

void CAlarmBell::OnNoErrorAlarm() {
    m_indicator.ClearAlarms();
    m_indicator.SetAlarmBell(CAlarmBellIndicator::BellGreen);
    m_relay.Switch(false);
}

void CAlarmBell::OnAlarmButton() {
    bool silenced = false;
    // The state is read once, so a press moves a single step: 1 goes to 2, and the next press
    // takes 2 back to 1.
    switch (m_indicator.GetAlarmBellState()) {
        case CAlarmBellIndicator::BellRed:
            m_indicator.SetAlarmBell(CAlarmBellIndicator::BellRedCrossed);
            m_tone.StopAlarmTone();
            silenced = true;
            break;
        case CAlarmBellIndicator::BellRedCrossed:
            m_indicator.SetAlarmBell(CAlarmBellIndicator::BellRed);
            break;
        case CAlarmBellIndicator::BellYellow:
            m_indicator.SetAlarmBell(CAlarmBellIndicator::BellYellowCrossed);
            silenced = true;
            break;
        case CAlarmBellIndicator::BellYellowCrossed:
            m_indicator.SetAlarmBell(CAlarmBellIndicator::BellYellow);
            break;
        default:
            break;
    }
    // Only crossing a bell out is announced; uncrossing it sends nothing.
    if (silenced) {
        // Tells the other positions that this one silenced its bell.
        SendCardPacket(OwnCardPacket(kAddrAllPositions, CardOp::AlarmSilenced, 0, 0));
    }
}

bool CAlarmBell::OnCommand(uint32_t id) {
    switch (id) {
        case kIdAlarmButton:
            OnAlarmButton();
            return true;
        case kIdErrorAlarm:
            OnErrorAlarm();
            return true;
        case kIdCautionAlarm:
            OnCautionAlarm();
            return true;
        case kIdNoErrorAlarm:
            OnNoErrorAlarm();
            return true;
        default:
            return false;
    }
}
