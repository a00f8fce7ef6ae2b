#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"

// Configuration roots written with the model's own classes and save
// functions: the small sample the position program runs on, and larger
// groups of generated screens for measurements. Every file goes where the
// programs look for it under a root folder: the system map and the group
// registry in "<root>/GROUPS", the screens in "<root>/GROUPS/<group>".

// The sample's group and its screens.
inline constexpr std::string_view kSampleGroup = "SAMPLE";
inline constexpr std::string_view kSampleMainScreen = "DISPATCH";
inline constexpr std::string_view kSamplePhoneScreen = "PHONES";
inline constexpr std::string_view kSampleE911Screen = "E911";
inline constexpr std::string_view kSamplePagingScreen = "PAGING";
inline constexpr std::string_view kSamplePopupScreen = "TOOLS";
// The site information page in the sample's page folder ("pages" under the
// root), which the E911 screen's SITE INFO key shows when it is announced.
inline constexpr std::string_view kSampleSitePage = "site-info.html";

// The ProgID of the key button control that every sample key names.
inline constexpr const char* kKeyButtonProgId = "LUMOX12.Lumox12Ctrl.1";

// The folder of the system map and the group registry under a root.
std::filesystem::path SampleGroupsFolder(const std::filesystem::path& root);

// Adds the sample's cards to a system map, all in cage 0: two PICs
// (positions "POS 1" and "POS 2" in slots 1 and 2, both on the sample group),
// the TRCs "FIRE" (slot 3), "POLICE" (6) and "EMS" (7), each with one
// frequency of its own name, a TRI with receivers "NORTH RX", "SOUTH RX" and
// "EAST RX" (4), a QPL with phone lines "LINE 1" to "LINE 4" (5) and a QTI
// with the E911 trunks "E1" to "E4" (8). "POS 1" is the
// master setup position. Both positions show the screen group `screenGroup`.
void AddSampleCards(CQelInfo& info, std::string_view screenGroup = kSampleGroup);

// A key of a function type at a place on the screen, with its type's size,
// looks and behaviour. A non-empty target names a card or a card's line in
// the map: the key takes it as its function name and its function is bound
// to that card where the function type allows. The caption is the off and
// on text (the type's own texts when empty).
std::unique_ptr<CKelvoKey> MakeKey(const CQelMap& map, uint16_t functionTypeId, std::string_view target,
                                   int x, int y, std::string_view caption = {});

// Writes the sample root: the system map, the group registry with the
// sample group current, the group's full screens (DISPATCH, PHONES, E911,
// PAGING) and its pop-up (TOOLS), the position program's profile and the
// page folder with its site information page.
// False, with the reason in `error`, when a folder or file cannot be
// written.
bool WriteSampleRoot(const std::filesystem::path& root, std::string& error);

// Turns call recording on in a written sample root: every position gets
// both internal recorders, administrative line logging and the server link
// (its call WAV paths come from the link; the server address is 127.0.0.1,
// its ports `serverPort` and `localPort` in the program's profile), every
// QPL line records its calls, and the recall rings are the shortest (10
// minutes). False, with the reason in `error`, when the map or the profile
// cannot be read or written.
bool TurnSampleCallRecordingOn(const std::filesystem::path& root, int serverPort, int localPort,
                               std::string& error);

// Writes a root holding the sample's system map and a group of `screens`
// full screens with `keysPerScreen` keys each, of mixed function types bound
// to the sample's cards; the group is made current and is the positions'
// own group. For measurements.
bool WriteGeneratedRoot(const std::filesystem::path& root, std::string_view group, int screens,
                        int keysPerScreen, std::string& error);
