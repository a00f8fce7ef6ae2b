#pragma once

class CKelvoKey;

// The editor's button control window of a key. The key owns it and pushes
// its values into it after a copy; the position program never makes one.
class CKeyControl {
public:
    virtual ~CKeyControl() = default;
    // Takes over every setting of the key (size, behaviour, looks).
    virtual void Refresh(const CKelvoKey& key) = 0;
};
