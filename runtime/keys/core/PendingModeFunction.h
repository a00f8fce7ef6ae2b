#pragma once

class CKelvoNTApp;
class CRtFunction;

// The runtime function whose key handler holds the pending modal mode (a
// function key waiting for its channel key); null when none. The screen
// view offers every press and release to that handler first. The field
// belongs to the application object once the program installs it; until
// then (and in tests) the key layer keeps it. Main thread only.
CRtFunction* GetPendingModeFunction();
void SetPendingModeFunction(CRtFunction* function);

// Makes the application object the keeper of the field (null: the key
// layer keeps it again). The pending function moves over.
void InstallPendingModeKeeper(CKelvoNTApp* app);
