#pragma once

// The identities under which the key button control library registers its
// classes and type library. Screen files store the control's ProgID, so
// these never change.
namespace Lumox12Ids {

inline constexpr const char* kControlClsid = "{56073AC7-5F6C-11D1-A4A6-0020AF1CB148}";
inline constexpr const char* kControlProgId = "LUMOX12.Lumox12Ctrl.1";
inline constexpr int kControlTypeNameString = 1;
inline constexpr const char* kControlTypeName = "Lumox12 Control";
inline constexpr int kToolboxBitmap = 1;
// Activate when visible, set client site first, inside-out, cannot link
// inside, recompose on resize.
inline constexpr unsigned kMiscStatus = 0x20191;

inline constexpr const char* kDispatchIid = "{56073AC8-5F6C-11D1-A4A6-0020AF1CB148}";
inline constexpr const char* kDispatchName = "_DLumox12";
inline constexpr const char* kDispatchHelp = "Dispatch interface for Lumox12 Control";
inline constexpr const char* kEventsIid = "{56073AC9-5F6C-11D1-A4A6-0020AF1CB148}";
inline constexpr const char* kEventsName = "_DLumox12Events";
inline constexpr const char* kEventsHelp = "Event interface for Lumox12 Control";

inline constexpr const char* kTypeLibId = "{56073ACA-5F6C-11D1-A4A6-0020AF1CB148}";
inline constexpr const char* kTypeLibName = "Lumox12Lib";
inline constexpr int kTypeLibMajor = 1;
inline constexpr int kTypeLibMinor = 0;
inline constexpr const char* kTypeLibHelp = "Lumox12 OLE Custom Control module";
inline constexpr const char* kCoclassName = "Lumox12";
inline constexpr const char* kCoclassHelp = "Lumox12 Control";

inline constexpr const char* kPageClsid = "{56073ACB-5F6C-11D1-A4A6-0020AF1CB148}";
inline constexpr const char* kPageProgId = "LUMOX12.Lumox12PropPage.1";
inline constexpr int kPageTypeNameString = 2;
inline constexpr const char* kPageTypeName = "Lumox12 Property Page";
inline constexpr int kPageDialog = 101;
inline constexpr const char* kPageCaption = "General";

inline constexpr int kAboutDialog = 100;

// The control's persisted version (major 1, minor 0).
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;

}  // namespace Lumox12Ids
