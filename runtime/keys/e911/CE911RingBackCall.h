#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CE911CallRingBack;
class CPhoneLine;
class CPhoneLineManager;

// A ring back of an E911 caller in progress, as the ANI display and the call
// queue display keys run it: an idle line of the ring-back key's phone line
// group is seized, and once the card reports it on line here the dialing
// prefix and the dial-back number are dialled on it. It lasts from the
// seizure until that line's next status change. Main thread only.
class CE911RingBackCall {
public:
    bool IsPending() const { return m_pLine != nullptr; }
    CPhoneLine* GetLine() const { return m_pLine; }
    const std::string& GetPrefix() const { return m_strPrefix; }

    // The calls below work on the phone lines of the key's running position.

    // Seizes the first idle line of the data's phone line group and keeps
    // the data's dialing prefix; operator message 1608 when there is none.
    // Nothing while a ring back is pending. True when a line was seized.
    bool Start(CPhoneLineManager& lines, const CE911CallRingBack& data);
    // The status of the line with the line key changed (nothing for another
    // line). On line here: `number` gives the caller's number (nullopt
    // keeps the ring back pending for the line's next change), and the
    // prefix and the dial-back number are dialled; on line elsewhere:
    // operator message 1608. The ring back ends unless it was kept.
    void OnLineStatus(CPhoneLineManager& lines, uint16_t lineKey,
                      const std::function<std::optional<std::string>()>& number);
    // Forgets the line and the prefix.
    void Forget();

private:
    CPhoneLine* m_pLine = nullptr;  // not owned: the card table's
    std::string m_strPrefix;
};
