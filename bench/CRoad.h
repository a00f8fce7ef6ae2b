#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/CCardFarSide.h"
#include "driver/COvandraDaemon.h"
#include "runtime/core/device/CCICard.h"

// A daemon on a socket in a fresh folder, its far side and an open card.
class CRoad {
public:
    explicit CRoad(bool stall) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexl-bench-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        m_daemon = std::make_unique<COvandraDaemon>((m_dir / "cicdev").string());
        m_daemon->Kernel().SetStallEnabled(stall);
        std::string error;
        m_bReady = m_daemon->Start(&error);
        m_farSide = std::make_unique<CCardFarSide>(m_daemon->Card());
        m_card.SetDevicePath(m_daemon->SocketPath());
        m_bReady = m_bReady && m_card.Open() == 1;
    }
    ~CRoad() {
        m_card.Close();
        m_farSide.reset();
        m_daemon.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CRoad(const CRoad&) = delete;
    CRoad& operator=(const CRoad&) = delete;

    // Reads until a packet comes; a read the driver completes empty (its
    // deferred call found the ring already drained) is counted and repeated.
    bool Read(uint8_t* buffer, int64_t* empty) {
        for (int tries = 0; tries < 1000; ++tries) {
            if (m_card.ReadPacket(buffer, 5000) == 1) {
                return true;
            }
            *empty += 1;
        }
        return false;
    }

    // Sends until the driver takes the packet; answers the refusals.
    int64_t Send(const std::vector<uint8_t>& packet) {
        int64_t refused = 0;
        while (m_card.SendPacket(packet.data(), 100) == 0) {
            ++refused;
        }
        return refused;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<COvandraDaemon> m_daemon;
    std::unique_ptr<CCardFarSide> m_farSide;
    CCICard m_card;
    bool m_bReady = false;
};
