/*
 * Owns a fixed set of port objects and shares them among users by kind and COM number, counting
 * the users of each entry. Acquire looks an entry up, counts the caller in and lets the first user
 * alone give the line its parameters; opening is a separate step. OpenConfigured opens what has
 * been claimed by then, and PauseAll, ResumeAll and CloseAll reach the same claimed entries
 * through ForConfigured. Each successful Acquire or Claim needs one matching Release, because the
 * count falling to zero closes the port.
 */
#include "runtime/core/serial/CSerialPortTable.h"

#include "platform/CProfile.h"
#include "platform/Log.h"

namespace {

// Port objects of each kind: external recorders, CAD lines, serial outputs.
constexpr std::array<int, CSerialPortTable::kKinds> kPortsOfKind{2, 2, 4};

}  // namespace

CSerialPortTable::CSerialPortTable() {
    m_environment.deviceFor = &CSerialPortTable::DeviceForCom;
    size_t next = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int i = 0; i < kPortsOfKind[kind]; ++i) {
            // The kinds' port counts add up to 2 + 2 + 4 = 8, the size of m_ports; a larger count
            // needs a larger array. m_ports owns the objects, the entries only point to them.
            m_ports[next] = std::make_unique<CSerialPort>(kind, m_environment);
            m_entries[kind][i].port = m_ports[next].get();
            ++next;
        }
    }
}

CSerialPortTable::~CSerialPortTable() = default;

std::string CSerialPortTable::DeviceForCom(int com) {
    if (com <= 0) {
        return {};
    }
    const std::string key = "COM" + std::to_string(com);
    const std::string set = CProfile::ProgramProfile().GetString("serial", key, "");
    if (set.empty()) {
        // COM numbers start at 1 and ttyS numbers at 0, so COM1 is /dev/ttyS0.
        return "/dev/ttyS" + std::to_string(com - 1);
    }
    if (set.front() != '/') {
        LogLine("kelvont.ini [serial] " + key + "=" + set + " is no absolute device path; " + key +
                " stays closed");
        return {};
    }
    return set;
}

CSerialPortTable::SEntry* CSerialPortTable::FindSerialPort(int kind, int com) {
    if (kind < 0 || kind >= kKinds || com <= 0) {
        return nullptr;
    }
    // All kinds are searched first, so that one COM number is not handed out under two kinds.
    for (int k = 0; k < kKinds; ++k) {
        for (SEntry& entry : m_entries[k]) {
            if (entry.port != nullptr && entry.configured && entry.port->ComNumber() == com) {
                return k == kind ? &entry : nullptr;
            }
        }
    }
    for (SEntry& entry : m_entries[kind]) {
        if (entry.port != nullptr && entry.port->ComNumber() == 0 && !entry.configured) {
            return &entry;
        }
    }
    return nullptr;
}

// A caller that gets true must set the port's parameters itself, since FindSerialPort compares the
// COM number held by the port.
bool CSerialPortTable::Claim(SEntry& entry) {
    ++entry.count;
    if (entry.configured) {
        return false;
    }
    entry.configured = true;
    return true;
}

CSerialPortTable::SEntry* CSerialPortTable::Acquire(int kind, const SSerialLineSettings& line,
                                                    SerialReceiveCallback onReceive, bool* first) {
    SEntry* entry = FindSerialPort(kind, line.com);
    const bool setsUp = entry != nullptr && Claim(*entry);
    if (setsUp) {
        // Only the first user's settings and receiver count; those of a later user of the same COM
        // number are dropped.
        entry->port->SetParams(line.com, line.baud, line.dataBits, line.parity, line.stopBits,
                               std::move(onReceive));
    }
    if (first != nullptr) {
        *first = setsUp;
    }
    return entry;
}

void CSerialPortTable::Release(SEntry& entry) {
    if (entry.count > 0) {
        --entry.count;
    }
    if (entry.count == 0 && entry.port != nullptr) {
        entry.port->Close();
        entry.configured = false;
    }
}

template <class F>
void CSerialPortTable::ForConfigured(F&& f) {
    for (auto& row : m_entries) {
        for (SEntry& entry : row) {
            // The constructor fills each row from the front, so the first null port ends the row.
            if (entry.port == nullptr) {
                break;
            }
            if (entry.configured) {
                f(*entry.port);
            }
        }
    }
}

void CSerialPortTable::OpenConfigured() {
    ForConfigured([](CSerialPort& port) {
        if (port.Open() && port.Kind() == CSerialPort::kRecorder) {
            port.SendTimeAndDate();
        }
    });
}

void CSerialPortTable::PauseAll() {
    ForConfigured([](CSerialPort& port) { port.Pause(true); });
}

void CSerialPortTable::ResumeAll() {
    ForConfigured([](CSerialPort& port) {
        if (port.IsOpen()) {
            port.Pause(false);
        } else if (port.WasLost() && port.Open() && port.Kind() == CSerialPort::kRecorder) {
            port.SendTimeAndDate();
        }
    });
}

void CSerialPortTable::CloseAll() {
    ForConfigured([](CSerialPort& port) { port.Close(); });
}

void CSerialPortTable::SendTimeAndDateToRecorders() {
    ForConfigured([](CSerialPort& port) {
        if (port.Kind() == CSerialPort::kRecorder && port.HasReceiveHandler()) {
            port.SendTimeAndDate();
        }
    });
}

void CSerialPortTable::Reset() {
    for (auto& row : m_entries) {
        for (SEntry& entry : row) {
            if (entry.port != nullptr) {
                entry.port->Close();
            }
            // The claims are dropped whatever their count, so entry pointers held from before no
            // longer stand for a claim.
            entry.configured = false;
            entry.count = 0;
        }
    }
}
