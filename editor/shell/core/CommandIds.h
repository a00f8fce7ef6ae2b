/*
 * Names the numeric ids by which commands are posted and dispatched, typed uint32_t like the
 * parameters that carry them. Being inline constexpr, they can be included in many source files
 * and used as case labels, as CEditorDialogs::CardSheet does. The ids form two blocks, each sorted
 * by number and not by subject, so related commands may stand far apart.
 */
#pragma once

#include <cstdint>

#include "editor/pages/efj/EfjMenuCommands.h"

// The editor's command ids, as its menus, accelerators and toolbar name them
// (the two that switch the trunking menus come with the trunking setup).
inline constexpr uint32_t kCmdFileNew = 57600;
inline constexpr uint32_t kCmdFileOpen = 57601;
inline constexpr uint32_t kCmdFileClose = 57602;
inline constexpr uint32_t kCmdFileSave = 57603;
inline constexpr uint32_t kCmdFileSaveAs = 57604;
inline constexpr uint32_t kCmdFilePrintSetup = 57606;
inline constexpr uint32_t kCmdFilePrint = 57607;
inline constexpr uint32_t kCmdFilePrintPreview = 57609;
inline constexpr uint32_t kCmdEditClear = 57632;
inline constexpr uint32_t kCmdEditCopy = 57634;
inline constexpr uint32_t kCmdEditCut = 57635;
inline constexpr uint32_t kCmdEditPaste = 57637;
inline constexpr uint32_t kCmdEditSelectAll = 57642;
inline constexpr uint32_t kCmdEditUndo = 57643;
inline constexpr uint32_t kCmdAppAbout = 57664;
inline constexpr uint32_t kCmdAppExit = 57665;
inline constexpr uint32_t kCmdHelpIndex = 57666;
inline constexpr uint32_t kCmdHelpUsing = 57668;
inline constexpr uint32_t kCmdContextHelp = 57669;
inline constexpr uint32_t kCmdHelp = 57670;
inline constexpr uint32_t kCmdDefaultHelp = 57671;
inline constexpr uint32_t kCmdNextPane = 57680;
inline constexpr uint32_t kCmdPrevPane = 57681;
inline constexpr uint32_t kCmdViewToolBar = 59392;
inline constexpr uint32_t kCmdViewStatusBar = 59393;

// The numbers here rise from 32769 to 32827 with gaps. A new id must differ from the ones in both
// blocks and in the included header: two constants with the same value still compile, and the
// clash shows only where both are labels of one switch.
inline constexpr uint32_t kCmdToolBox = 32769;
inline constexpr uint32_t kCmdBackgroundColour = 32771;
// The report ids are scattered: 32772 to 32774, 32805 to 32807, 32818 to 32820, 32822 and 32827. A
// range test would also catch others, such as kCmdCardCage at 32775.
inline constexpr uint32_t kCmdReportPosition = 32772;
inline constexpr uint32_t kCmdReportTrc = 32773;
inline constexpr uint32_t kCmdReportTri = 32774;
inline constexpr uint32_t kCmdCardCage = 32775;
// First of the nine setup ids that CardSheet maps to a sheet. A new card setup command needs a
// case there too, or it is answered with IDCANCEL.
inline constexpr uint32_t kCmdPositionSetup = 32776;
inline constexpr uint32_t kCmdTrcSetup = 32777;
inline constexpr uint32_t kCmdGrid = 32778;
inline constexpr uint32_t kCmdGridSettings = 32779;
inline constexpr uint32_t kCmdBackup = 32780;
inline constexpr uint32_t kCmdRestore = 32781;
inline constexpr uint32_t kCmdAltD = 32784;
inline constexpr uint32_t kCmdRunMode = 32785;
inline constexpr uint32_t kCmdLockButtons = 32786;
inline constexpr uint32_t kCmdScreenType = 32788;
inline constexpr uint32_t kCmdTriSetup = 32790;
inline constexpr uint32_t kCmdFullScreen = 32791;
inline constexpr uint32_t kCmdCopyFunction = 32792;
inline constexpr uint32_t kCmdPasteFunction = 32793;
inline constexpr uint32_t kCmdScreenDelete = 32795;
inline constexpr uint32_t kCmdSetUserGroup = 32798;
inline constexpr uint32_t kCmdScreenCopy = 32799;
inline constexpr uint32_t kCmdExitToWindows = 32802;
inline constexpr uint32_t kCmdAudioDistSetup = 32804;
inline constexpr uint32_t kCmdReportCardCage = 32805;
inline constexpr uint32_t kCmdReportEncoder = 32806;
inline constexpr uint32_t kCmdReportAll = 32807;
// The same number as the KeySheet result for "Start List", so changing it here affects that
// meaning as well.
inline constexpr uint32_t kCmdMacroStart = 32808;
inline constexpr uint32_t kCmdBackupZip = 32810;
inline constexpr uint32_t kCmdRestoreZip = 32811;
inline constexpr uint32_t kCmdTrunking = 32812;
inline constexpr uint32_t kCmdTriEfjSetup = 32813;
inline constexpr uint32_t kCmdTrcEfjSetup = 32814;
inline constexpr uint32_t kCmdTrTelSetup = 32817;
inline constexpr uint32_t kCmdReportRelay = 32818;
inline constexpr uint32_t kCmdReportTrTel = 32819;
inline constexpr uint32_t kCmdReportPunch = 32820;
inline constexpr uint32_t kCmdQplSetup = 32821;
inline constexpr uint32_t kCmdReportQpl = 32822;
inline constexpr uint32_t kCmdQtiSetup = 32824;
inline constexpr uint32_t kCmdAdvancedSetup = 32825;
inline constexpr uint32_t kCmdReportQti = 32827;

// The screen selector on the toolbar and the type list of the Tool Box.
inline constexpr int kScreenSelectorId = 801;
