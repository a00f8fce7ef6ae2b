#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/serial/CStartUpSerialPorts.h"

class CPositionState;

// The parts of the position program that the start-up and the screens-ready
// handling call and that later stages of the program build. Each is a small
// interface; a null pointer in CStartUpServices stands for a part not built
// yet, and its steps are then skipped.

// The stores read at start-up and on the first screens-ready run.
class CStartUpStores {
public:
    virtual ~CStartUpStores() = default;
    // The error history ("errors.log").
    virtual void LoadErrorLog() {}
    // The encoder call history.
    virtual void LoadEncoderHistory() {}
    // Deletes the position volume store when there is one, creates a new
    // one and loads it.
    virtual void RecreatePositionVolumeStore() {}
    // Deletes the position volume store (exit and program mode); the keys
    // find none from then on.
    virtual void DeletePositionVolumeStore() {}
};

// The internal recorder, which the main frame keeps.
class CStartUpRecorder {
public:
    virtual ~CStartUpRecorder() = default;
    // Creates the recorder with its settings; false when its audio could
    // not be set up.
    virtual bool Create(bool /*selectOn*/, bool /*telephoneOn*/, bool /*demo*/) { return true; }
    // Deletes the recorder again.
    virtual void Discard() {}
};

// The screen saver of the main frame.
class CStartUpScreenSaver {
public:
    virtual ~CStartUpScreenSaver() = default;
    virtual void Stop() {}
    // Sets it up from the own position's "Enable Screen Dimmer", its delay
    // and level; `hasSettings` false when the position has no card settings
    // of its own (then the rest says nothing).
    virtual void SetUp(bool /*hasSettings*/, int /*enabled*/, int /*delay*/, int /*level*/) {}
};

// The network server link.
class CStartUpNetworkLink {
public:
    virtual ~CStartUpNetworkLink() = default;
    virtual bool Exists() const { return false; }
    struct Settings {
        uint32_t serverAddress = 0;  // the system map's network server address
        uint16_t serverPort = 10001;
        uint16_t localPort = 10001;
        std::string positionName;
        uint16_t ownAddress = 0;
        int scp = 0;
        int temporaryScp = 0;
        // Where the link reads the address and flags again before each
        // registration; null: the values above stay.
        const CPositionState* positionState = nullptr;
    };
    virtual void Create(const Settings& /*settings*/) {}
};

// The local UDP control socket.
class CStartUpControlSocket {
public:
    virtual ~CStartUpControlSocket() = default;
    virtual bool Exists() const { return false; }
    // Creates the socket and starts it.
    virtual void CreateAndStart() {}
    // Deletes the socket (exit, restart, program mode).
    virtual void Delete() {}
};

// The operator login of the main frame.
class CStartUpLogin {
public:
    virtual ~CStartUpLogin() = default;
    virtual bool IsLoginDialogShowing() const { return false; }
    // The login name; empty when nobody is logged on.
    virtual std::string LoginName() const { return {}; }
};

// The telephone line controller and the key handlers' side of the lines.
class CStartUpPhoneLines {
public:
    virtual ~CStartUpPhoneLines() = default;
    // Sets the shown-here flag of every line (and its partner) that a
    // telephone cell key of an open screen names.
    virtual void MarkLinesShownHere() {}
    // The telephone line controller when the screens are first ready, and
    // when they are ready again after a re-initialisation.
    virtual void InitHandler() {}
    virtual void ReinitHandler() {}
    virtual void ResolveAliControllers() {}
    virtual void BroadcastAliControllers() {}
};

// The key handler services the screens-ready handling needs beyond
// CKeyHandlerHost.
class CStartUpKeyRefresh {
public:
    virtual ~CStartUpKeyRefresh() = default;
    // RefreshAssignableChannel for every assignable channel 0 to 63 that
    // has registered handlers.
    virtual void RefreshAssignableChannels() {}
};

// The background diagnostics thread's supervision.
class CStartUpDiagnostics {
public:
    virtual ~CStartUpDiagnostics() = default;
    // Posts thread message 1040 (resume supervision) to the thread.
    virtual void ResumeSupervision() {}
};

// The later parts, each null until it is built.
struct CStartUpServices {
    CStartUpStores* stores = nullptr;
    CStartUpSerialPorts* serialPorts = nullptr;
    CStartUpRecorder* recorder = nullptr;
    CStartUpScreenSaver* screenSaver = nullptr;
    CStartUpNetworkLink* networkLink = nullptr;
    CStartUpControlSocket* controlSocket = nullptr;
    CStartUpLogin* login = nullptr;
    CStartUpPhoneLines* phoneLines = nullptr;
    CStartUpKeyRefresh* keyRefresh = nullptr;
    CStartUpDiagnostics* diagnostics = nullptr;
};
