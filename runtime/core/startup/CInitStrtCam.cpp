#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/IntelHexFile.h"

namespace {

constexpr const char* kCpldImageFile = "c:\\vexl\\program\\160034p1.hex";
constexpr const char* kProgramImageFile = "c:\\vexl\\program\\Main.stk";
constexpr size_t kCpldImageSize = 0x8000;
// The module's program image is well under a megabyte; a file far beyond
// that is not one.
constexpr size_t kMaxProgramImageBytes = size_t{16} << 20;

// Sub-types of the logon opcode during a load.
constexpr uint8_t kCamLogonReply = 1;
constexpr uint8_t kCamLoadImage = 2;  // host: image kind and size follow
constexpr uint8_t kCamReadyForImage = 3;
constexpr uint8_t kCamCpldTaken = 4;
constexpr uint8_t kImageCpld = 0;
constexpr uint8_t kImageProgram = 1;

constexpr uint8_t kCamHigh = 0xFF;
constexpr uint8_t kCamLow = 0xFE;

constexpr uint32_t kReadyForCpldMs = 1000;
constexpr uint32_t kCpldTakenMs = 5000;
constexpr uint32_t kReadyForProgramMs = 200;
constexpr int kRebootSeconds = 6;
constexpr int kLogonTries = 10;
constexpr uint32_t kLogonTryMs = 500;

// Payload byte 5 bit 0 of the CAM's logon reply: it holds a program whose
// revision is in payload bytes 0 to 2.
constexpr size_t kProgramFlagByte = CardPacket::kHeaderSize + 5;

// A program file under the root folder; nothing when the path leaves it.
std::optional<std::filesystem::path> ProgramFile(const char* windowsPath) {
    return CRootFolder::Map(windowsPath);
}

}  // namespace

int CInitStrtProcessHndlr::ProgramCam(std::span<const uint8_t> reply) {
    CRtLocalCicInfo& cic = LocalCic();
    auto takeStatus = [&](std::span<const uint8_t> logon) {
        cic.TakeStatus(logon);
        cic.CheckSelfTest(ErrorLog(), kAddrLocalCic, kCardTypeCic);
    };
    // A module holding a program as new as the revision file's needs no load.
    if (reply.size() > kProgramFlagByte && (reply[kProgramFlagByte] & 0x01) != 0) {
        const std::string latest = Position().GetLatestCamRevision();
        const auto* revision = reinterpret_cast<const char*>(&reply[CardPacket::kHeaderSize]);
        const std::string running(revision, std::find(revision, revision + 3, '\0'));
        if (latest.compare(running) <= 0) {
            takeStatus(reply);
            return 1;
        }
    }

    CCICard* device = GetOwner() != nullptr ? GetOwner()->m_pCard : nullptr;
    auto write = [&](const std::vector<uint8_t>& image, const char* what) {
        if (device == nullptr || device->Write(image.data(), static_cast<int>(image.size())) == 0) {
            LogLine(std::string("CAM load: the ") + what + " image could not be written to the module");
            return false;
        }
        return true;
    };
    auto sendLoad = [&](uint8_t kind, uint32_t size) {
        // The image's kind, then its size high byte first.
        TakePacket(CCardPacket(kAddrLocalCic, kAddrLocalCic, CardOp::Logon, kCamLoadImage, 5)
                       .PutByte(0, kind)
                       .PutWord(1, static_cast<uint16_t>(size >> 16))
                       .PutWord(3, static_cast<uint16_t>(size)));
        Send();
    };

    // The CPLD image.
    SetProgressRange(4, 1);
    SetActivity(kActivityCamRequestedCpld);
    sendLoad(kImageCpld, kCpldImageSize);
    if (WaitForCamReply(CardOp::Logon, kCamReadyForImage, kCamHigh, kCamLow, kReadyForCpldMs) == nullptr) {
        return 0;
    }
    StepProgress();
    SetActivity(kActivitySendingCpld);
    std::vector<uint8_t> cpld(kCpldImageSize);
    const auto cpldPath = ProgramFile(kCpldImageFile);
    if (!cpldPath || ReadIntelHexFile(*cpldPath, cpld) == 0 || !write(cpld, "CPLD")) {
        return 0;
    }
    if (WaitForCamReply(CardOp::Logon, kCamCpldTaken, kCamHigh, kCamLow, kCpldTakenMs) == nullptr) {
        return 0;
    }

    // The program image, sent as the file holds it.
    StepProgress();
    SetActivity(kActivitySendingProgram);
    // Read whole before its size is announced, bounded and only from a
    // regular file: a FIFO or a device in its place must not hold the
    // start-up, and the size sent is the size of what is written.
    const auto programPath = ProgramFile(kProgramImageFile);
    std::vector<uint8_t> program;
    if (!programPath || !ReadFileToLoad(*programPath, program, 0, kMaxProgramImageBytes)) {
        return 0;
    }
    sendLoad(kImageProgram, static_cast<uint32_t>(program.size()));
    if (WaitForCamReply(CardOp::Logon, kCamReadyForImage, kCamHigh, kCamLow, kReadyForProgramMs) == nullptr) {
        return 0;
    }
    if (!write(program, "program")) {
        return 0;
    }

    // The module reboots with its new images and logs on again.
    SetActivity(kActivityCamRebooting);
    SetProgressRange(20, 1);
    for (int second = 0; second < kRebootSeconds; ++second) {
        StepProgress();
        Sleep(1000);
    }
    SendLogonRequest(kAddrLocalCic);
    const uint8_t* logon = nullptr;
    for (int attempt = 0; attempt < kLogonTries && logon == nullptr; ++attempt) {
        logon = WaitForCamReply(CardOp::Logon, kCamLogonReply, kCamHigh, kCamLow, kLogonTryMs);
        StepProgress();
    }
    if (logon == nullptr) {
        return 0;
    }
    takeStatus(std::span<const uint8_t>(logon, CardPacket::kMaxSize));
    return 1;
}

const uint8_t* CInitStrtProcessHndlr::WaitForCamReply(uint8_t opcode, uint8_t subtype, uint8_t sourceHigh,
                                                      uint8_t sourceLow, uint32_t ms) {
    const uint32_t start = Now();
    while (IsNotPaused() != 0) {
        const uint8_t* packet = DequeuePacket();
        if (packet != nullptr) {
            const std::span<const uint8_t> view(packet, CardPacket::kMaxSize);
            if (CardPacket::Opcode(view) == opcode && CardPacket::SubType(view) == subtype &&
                CardPacket::Source(view) == (sourceHigh << 8 | sourceLow)) {
                return packet;
            }
            // Anything else is dropped during a load; a stream of other
            // packets does not hold the wait past its time.
        }
        const uint32_t waited = TickDiff(start, Now());
        if (waited > ms) {
            return nullptr;
        }
        if (packet == nullptr) {
            WaitForPacket(ms - waited + 1);
        }
    }
    return nullptr;
}
