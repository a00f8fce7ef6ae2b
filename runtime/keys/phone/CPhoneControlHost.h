#pragma once

#include "runtime/keys/radio/ChannelSelection.h"

class CPhoneLine;

// The local control socket's requests to the telephone keys, beside the
// selection's: taking a named line at this position.
class CPhoneControlHost : public CSelectionControlHost {
public:
    // Answers (or picks up from hold) the line when it is idle or on hold;
    // a line on line somewhere is left as it is.
    void TakeLine(CPhoneLine& line) override;
};
