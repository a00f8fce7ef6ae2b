#pragma once

#include <cstdint>

#include "platform/CTime.h"

// What the data model calls of the position program's runtime: the error
// log and the poster of internal notifications to the main frame. The
// position program installs both at start; the editor leaves them null and
// every call through them is then skipped.

// Numbered errors raised and cleared at a card location (cage * 16 + slot;
// 0xFFFE for the local interface card).
class CErrorLogSink {
public:
    virtual ~CErrorLogSink() = default;
    virtual void RaiseError(int code, uint8_t detail, uint16_t location, CTime time) = 0;
    virtual void ClearError(int code, uint8_t detail, uint16_t location) = 0;
    // Clears every active error of a location; with keepSelfTest the
    // self-test errors stay active.
    virtual void ClearLocationErrors(uint16_t location, bool keepSelfTest) = 0;
};

// Posts an internal notification id with its parameter to the main frame.
// The post never waits for the main thread.
class CNotificationSink {
public:
    virtual ~CNotificationSink() = default;
    virtual void PostNotification(uint32_t id, intptr_t param) = 0;
};

// The installed services, or null.
CErrorLogSink* TheErrorLogSink();
CNotificationSink* TheNotificationSink();
// Installs (or removes, with null) the services; the caller keeps ownership
// and removes them before they go.
void InstallErrorLogSink(CErrorLogSink* sink);
void InstallNotificationSink(CNotificationSink* sink);
