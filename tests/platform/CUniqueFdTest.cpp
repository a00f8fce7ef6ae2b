/*
 * Asks the kernel, not the owner object, whether a descriptor is still open: NewFd supplies pipe
 * read ends, owners take them, and IsOpen probes them after a reset, release, move or scope end.
 */
#include "platform/CUniqueFd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

bool IsOpen(int fd) {
    // F_GETFD changes nothing and fails on a closed number, but a later open may reuse that
    // number, so probe before opening more.
    return ::fcntl(fd, F_GETFD) != -1;
}

int NewFd() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    ::close(fds[1]);
    return fds[0];
}

}  // namespace

TEST(CUniqueFdTest, ClosesWhatItOwnsOnceAndNothingElse) {
    const int first = NewFd();
    const int second = NewFd();
    {
        CUniqueFd owner(first);
        EXPECT_TRUE(owner.IsValid());
        owner.Reset(second);
        EXPECT_FALSE(IsOpen(first));
        EXPECT_TRUE(IsOpen(second));
        EXPECT_EQ(owner.Get(), second);
    }
    EXPECT_FALSE(IsOpen(second));

    const int kept = NewFd();
    {
        CUniqueFd owner(kept);
        EXPECT_EQ(owner.Release(), kept);
        EXPECT_FALSE(owner.IsValid());
    }
    EXPECT_TRUE(IsOpen(kept));
    ::close(kept);
}

TEST(CUniqueFdTest, MovingHandsTheDescriptorOver) {
    const int a = NewFd();
    const int b = NewFd();
    CUniqueFd from(a);
    CUniqueFd to(std::move(from));
    EXPECT_FALSE(from.IsValid());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(to.Get(), a);

    CUniqueFd other(b);
    to = std::move(other);  // the descriptor held before is closed
    EXPECT_FALSE(IsOpen(a));
    EXPECT_EQ(to.Get(), b);
    EXPECT_TRUE(IsOpen(b));

    // Moving onto itself through a reference: closing the old descriptor before taking the new one
    // would lose b.
    auto& self = to;
    to = std::move(self);
    EXPECT_TRUE(IsOpen(b));
}
