#pragma once

#include <cstdint>

class CPhoneLine;
class CPhoneLineManager;

// The barge-in of this position into another position's line: the line it
// joined, the position that owns it and whether the controller connected
// the position's audio to it. Part of the telephone line controller; main
// thread only.
class CPhoneBargeIn {
public:
    explicit CPhoneBargeIn(CPhoneLineManager& parts) : m_parts(parts) {}
    CPhoneBargeIn(const CPhoneBargeIn&) = delete;
    CPhoneBargeIn& operator=(const CPhoneBargeIn&) = delete;

    // No barge-in.
    void Reset();
    void SetActiveLine(CPhoneLine* line, int alreadyConnected);
    void ReleaseActiveLine();
    bool IsActiveLine(const CPhoneLine* line) const;
    bool HasActiveLine() const { return m_nBargeInActive != 0; }
    CPhoneLine* GetActiveLine() const { return m_pActiveLine; }
    uint16_t GetBargeInOwner() const { return m_wBargeInOwner; }
    // A radio transmit keyed (1) or unkeyed (0) during a barge-in the
    // controller connected: the position's audio leaves the line while the
    // transmit is keyed. True when a barge-in took the transmit.
    bool OnTransmitKey(int on);

private:
    CPhoneLineManager& m_parts;
    int32_t m_nBargeInActive = 0;
    int32_t m_nBargeInConnected = 1;
    uint16_t m_wBargeInOwner = 0;
    CPhoneLine* m_pActiveLine = nullptr;  // not owned
};
