#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CCardDef;

// The E911 side of the telephone lines: the ALI controller pair (the
// active and the secondary QTI card that answer ALI requests), its
// announcement to the other cards and positions, the hand-over when a
// controller fails, the error-log entries of the controllers' data links,
// and the ALI requests of this position. Part of the telephone line
// controller; main thread only.
class CAliControllers {
public:
    // No ALI controllers, no link errors.
    void Reset();

    int HasAliControllers() const { return m_nAliAvailable; }
    void SetAliControllers(int available, uint16_t active, uint16_t secondary);
    uint16_t GetActiveAliController() const { return m_wActiveAli; }
    uint16_t GetSecondaryAliController() const { return m_wSecondaryAli; }
    // The six ALI link error flags: queue overflow (primary, secondary),
    // link not responding (primary, secondary), carrier lost (primary,
    // secondary).
    std::array<int32_t, 6>& AliLinkErrors() { return m_aliLinkErrors; }

    // From the system settings: the primary ALI controller's serving QTI
    // card becomes active, the secondary's (else the same card) secondary;
    // an empty or unknown primary means no ALI controllers.
    void ResolveAliControllers();
    // Command 158/2 (active, secondary) to every QTI card and every other
    // position card, when there are ALI controllers.
    void BroadcastAliControllers();
    // At the SCP: the active controller's card failed; its redundant
    // partner, else a ready secondary, takes the active role.
    void SwitchAliController(uint16_t failedCard);
    // The pair another position announced.
    void SetAliControllers(uint16_t active, uint16_t secondary);
    void SendAliControllersTo(uint16_t address);
    // A configured controller card came back: it takes its role again.
    void RestoreAliController(uint16_t cardIndex);
    // Raises or clears the error-log entries 235 to 237 of the controller's
    // data link, each once per change.
    void UpdateAliLinkErrors(uint16_t address, int overflow, int notResponding, int carrierLost);
    // The active controller's card; null without ALI controllers.
    CCardDef* GetActiveAliControllerCard() const;
    // Command 94/10 to the active controller asking for the number's ALI;
    // operator message 1601 or 1602 when it cannot be asked. False when
    // nothing was asked, so the caller can drop the request it started.
    bool RequestAliData(std::string_view number);
    // '0' to '3' for the system NPD setting the number's area code matches;
    // 0 for none.
    static char GetNpdDigit(std::string_view number);
    // The number to dial back an E911 caller; empty when it would not fit
    // a buffer of the size (terminating zero included).
    static std::string MakeDialBackNumber(std::string_view number, size_t size);

private:
    int32_t m_nAliAvailable = 0;
    uint16_t m_wActiveAli = 0;
    uint16_t m_wSecondaryAli = 0;
    std::array<int32_t, 6> m_aliLinkErrors{};
};
