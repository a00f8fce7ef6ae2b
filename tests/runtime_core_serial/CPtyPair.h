#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A pseudo-terminal pair: the program opens the slave as its COM port, the
// test reads and writes the master as the equipment on the line.
class CPtyPair {
public:
    CPtyPair();
    ~CPtyPair();
    CPtyPair(const CPtyPair&) = delete;
    CPtyPair& operator=(const CPtyPair&) = delete;

    bool IsValid() const { return m_master >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }

    void Send(const std::vector<uint8_t>& bytes) const;
    // What the program wrote, collected while the event loop runs, until
    // `count` bytes came or `limitMs` passed.
    std::vector<uint8_t> Receive(size_t count, int limitMs = 1000) const;
    // Closes the master: the line is gone.
    void Hangup();

private:
    int m_master = -1;
    int m_slave = -1;  // kept open so the slave stays until the test ends
    std::string m_slavePath;
};

// Writes the root's kelvont.ini with "[serial] COMn=device" for each entry.
void WriteSerialProfile(const std::filesystem::path& root, const std::map<int, std::string>& devices);

// Runs the event loop for `ms` milliseconds.
void PumpEvents(int ms = 30);
