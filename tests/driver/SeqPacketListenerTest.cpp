// The listening socket's file: its mode whatever the process umask, and the
// umask left as it was for the process's other threads.
#include "driver/SeqPacketListener.h"
#include "tests/support/CTempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

// Sets the process umask for one test and puts the old one back.
class CUmaskScope {
public:
    // umask returns the previous mask while setting the new one, so one call does both.
    explicit CUmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~CUmaskScope() { ::umask(m_old); }
    CUmaskScope(const CUmaskScope&) = delete;
    CUmaskScope& operator=(const CUmaskScope&) = delete;

private:
    mode_t m_old;
};

mode_t CurrentUmask() {
    // The mask can be read through umask only by setting it, so it is 0 for a moment and then put
    // back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

TEST(SeqPacketListenerTest, SocketModeIsOwnerAndGroupWhateverTheUmask) {
    // The masks range from removing nothing to removing every permission bit; with 0777 a socket
    // file made under the plain umask would have no permissions at all.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        CTempDir dir;
        const std::string path = (dir / "cicdev").string();
        // The mask is set after the temporary folder was made, so the folder keeps usable
        // permissions. Being declared later, the scope also ends first, and the folder is removed
        // under the old mask.
        CUmaskScope scope(mask);
        std::string error;
        const CUniqueFd fd = ListenSeqPacket(path, &error);
        ASSERT_TRUE(fd.IsValid()) << error;
        EXPECT_EQ(CurrentUmask(), mask);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // 07777 keeps the permission and special bits and drops the file type, which was checked
        // just before.
        EXPECT_EQ(st.st_mode & 07777, kSeqPacketSocketMode);
    }
}

TEST(SeqPacketListenerTest, ReplacesAStaleSocketButNoOtherFile) {
    CTempDir dir;
    const std::string path = (dir / "cicdev").string();
    std::string error;
    ASSERT_TRUE(ListenSeqPacket(path, &error).IsValid()) << error;
    // The first descriptor was a temporary and is closed by now, but its socket file remains.
    // Binding to an existing path fails, so a second success means that the stale file was
    // replaced.
    ASSERT_TRUE(ListenSeqPacket(path, &error).IsValid()) << error;

    const std::string plain = (dir / "plain").string();
    std::ofstream(plain) << "keep";
    EXPECT_FALSE(ListenSeqPacket(plain, &error).IsValid());
    EXPECT_NE(error.find("is not a socket"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::lstat(plain.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}
