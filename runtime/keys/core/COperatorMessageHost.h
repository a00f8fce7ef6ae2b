#pragma once

#include "runtime/keys/core/OperatorMessages.h"

// Hears every operator message shown (after its text went to the message
// pane): the local UDP control, tests. With none installed and no main
// frame to show it, a message is written to the log, so a refusal is never
// lost without trace.
class COperatorMessageHost {
public:
    virtual ~COperatorMessageHost() = default;
    virtual void ShowOperatorMessage(int code) = 0;
};

// Installs (or removes, with null) the sink; the caller keeps ownership and
// removes it before it goes.
void InstallOperatorMessageHost(COperatorMessageHost* sink);

// Tells the installed sink of a message shown (ShowOperatorMessage does).
void NoteOperatorMessage(int code);
