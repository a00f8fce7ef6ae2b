#pragma once

class CCardDef;

// What the channel operations need of the position's one phone patch: the
// phone patch keys install it; until then there is no phone patch and the
// calls answer "none". Main thread only.
class CPhonePatchHost {
public:
    virtual ~CPhonePatchHost() = default;
    virtual bool IsPhonePatchOn() = 0;
    // The TRC the phone patch keys; null when none.
    virtual CCardDef* GetPhonePatchTrc() = 0;
    // Releases the phone patch (its key's release).
    virtual void ReleasePhonePatch() = 0;
};

// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes.
void InstallPhonePatchHost(CPhonePatchHost* control);
