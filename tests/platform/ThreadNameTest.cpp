#include "platform/ThreadName.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The name /proc gives the calling thread.
std::string CallingThreadComm() {
    std::ifstream comm("/proc/self/task/" + std::to_string(::gettid()) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST(ThreadNameTest, NamesTheCallingThreadAndKeepsFifteenCharacters) {
    std::string shortName;
    std::string longName;
    std::thread worker([&] {
        EXPECT_TRUE(NameCallingThread("bkgnd-diag"));
        shortName = CallingThreadComm();
        EXPECT_TRUE(NameCallingThread("a-name-far-longer-than-the-kernel-keeps"));
        longName = CallingThreadComm();
    });
    worker.join();
    EXPECT_EQ(shortName, "bkgnd-diag");
    EXPECT_EQ(longName, "a-name-far-long");
    // The thread that named itself is the only one named.
    EXPECT_NE(CallingThreadComm(), "bkgnd-diag");
}

}  // namespace
