#pragma once

#include "editor/pages/cards/COwnerDrawListBox.h"
#include "model/cards/CBusyMuteInfo.h"

#include <QString>

class CCardDef;

// A channel row of the Keying page: another TRC's frequency (receiver 0)
// or one receiver of a TRI (1 to 3), and the busy/mute entry the shown
// frequency would store for it (the other card's reference, the frequency
// index or receiver number, the four flags).
class CKeyingEntry : public CListEntry {
public:
    CCardDef* m_pCard = nullptr;
    int m_nRcvr = 0;
    int m_nFreqIndex = 0;
    CBusyMuteInfo m_busyMute;
    // The row's text before its flags (the channel, its type and frequency),
    // made once when the row is made.
    QString m_strChannelText;

    bool IsTrc() const { return m_nRcvr == 0; }
    bool AnyFlag() const {
        return m_busyMute.m_nLocalBusy != 0 || m_busyMute.m_nLocalMute != 0 || m_busyMute.m_nCrossBusy != 0 ||
               m_busyMute.m_nCrossMute != 0;
    }
    void ClearFlags() { SetFlags(0, 0, 0, 0); }
    void SetFlags(uint32_t localBusy, uint32_t localMute, uint32_t crossBusy, uint32_t crossMute) {
        m_busyMute.m_nLocalBusy = localBusy;
        m_busyMute.m_nLocalMute = localMute;
        m_busyMute.m_nCrossBusy = crossBusy;
        m_busyMute.m_nCrossMute = crossMute;
    }
    void TakeFlags(const CBusyMuteInfo& from) {
        SetFlags(from.m_nLocalBusy, from.m_nLocalMute, from.m_nCrossBusy, from.m_nCrossMute);
    }
};
