#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "platform/CTime.h"

class CData;
class CObject;

// What the data model calls of the position program's runtime: the error
// log, the poster of internal notifications to the main frame and the
// builder of macro steps' key handlers. The position program installs them
// at start; the editor leaves them null and every call through them is then
// skipped.

// Numbered errors raised and cleared at a card location (cage * 16 + slot;
// 0xFFFE for the local interface card).
class CErrorReportHost {
public:
    virtual ~CErrorReportHost() = default;
    virtual void RaiseError(int code, uint8_t detail, uint16_t location, CTime time) = 0;
    virtual void ClearError(int code, uint8_t detail, uint16_t location) = 0;
    // Clears every active error of a location; with keepSelfTest the
    // self-test errors stay active.
    virtual void ClearLocationErrors(uint16_t location, bool keepSelfTest) = 0;
    // Clears every active error (the position starts again).
    virtual void ClearAllErrors() = 0;
};

// Posts an internal notification id with its parameter to the main frame.
// The post never waits for the main thread.
class CNotificationHost {
public:
    virtual ~CNotificationHost() = default;
    virtual void PostNotification(uint32_t id, intptr_t param) = 0;
    // Posts an id whose data travels by value with it, owned by the
    // notification (the poster's own record may be overwritten before the
    // main thread handles the id). A sink that carries no data posts the id
    // alone.
    virtual void PostNotificationWithPayload(uint32_t id, intptr_t param, std::any /*payload*/) {
        PostNotification(id, param);
    }
};

// Turns a macro step's function object into a live key handler.
class CMacroHandlerBuilder {
public:
    virtual ~CMacroHandlerBuilder() = default;
    // The object that owns the key handler built for the function object's
    // type, with `function` as the handler's function data (the step keeps
    // it, and the returned object goes before it does). The handler is
    // initialised but left out of the notification registries. Null when
    // no handler can be built.
    virtual std::unique_ptr<CObject> BuildStepHandler(CData& function) = 0;
};

// The installed services, or null.
CErrorReportHost* TheErrorReportHost();
CNotificationHost* TheNotificationHost();
CMacroHandlerBuilder* TheMacroHandlerBuilder();
// Installs (or removes, with null) the services; the caller keeps ownership
// and removes them before they go. Install and remove only while no worker
// thread runs (before the workers start, after they stopped): the workers
// read the installed pointers without waiting, and an object removed while
// one of them holds it would be used after it went.
void InstallErrorReportHost(CErrorReportHost* sink);
void InstallNotificationHost(CNotificationHost* sink);
void InstallMacroHandlerBuilder(CMacroHandlerBuilder* builder);
