#pragma once

// Where numbered operator messages go: the message pane of the main
// window's status bar, which installs itself when it is built. Until then
// (and in programs without one) a message is written to the log, so a
// refusal is never lost without trace.
class COperatorMessageSink {
public:
    virtual ~COperatorMessageSink() = default;
    virtual void ShowOperatorMessage(int code) = 0;
};

// Installs (or removes, with null) the sink; the caller keeps ownership and
// removes it before it goes.
void InstallOperatorMessageSink(COperatorMessageSink* sink);

// Shows operator message `code` through the installed sink.
void ShowOperatorMessage(int code);
