/*
 * Exercises SourceLock against real processes: forked children play the live, ended and unreaped
 * holders, and lock files written by hand stand in for other editors. Each test works in a folder
 * of its own, cleared before and after.
 */
#include "tools/edit/source_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class SourceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("glorble-lock-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        // Neither parent folder exists yet, so Take has to create them itself.
        path = folder / "recovery" / "01_01-abc.lock";
    }
    void TearDown() override { fs::remove_all(folder); }

    void WriteLock(pid_t holder) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << holder << "\n";
    }

    // A process that has ended: its number names no one alive.
    static pid_t Ended() {
        // Once waitpid has reaped the child, its number is free and signal 0 no longer finds it.
        const pid_t child = fork();
        if (child == 0) {
            // _exit skips the exit handlers and stream buffers inherited from the test process.
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        return child;
    }

    fs::path folder;
    fs::path path;
};

TEST_F(SourceLockTest, TakenWhenFreeNamingThisProcessAndGoneWhenReleased) {
    edit::SourceLock lock(path);
    pid_t holder = 0;
    ASSERT_EQ(lock.Take(&holder), edit::SourceLock::Outcome::Taken);
    std::ifstream in(path);
    pid_t named = 0;
    in >> named;
    EXPECT_EQ(named, getpid());
    lock.Release();
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SourceLockTest, ALiveHoldersLockIsLeftAloneAndNamed) {
    // Another process of this same program, alive until it is killed.
    const pid_t other = fork();
    if (other == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(other, 0);
    WriteLock(other);
    {
        // The inner scope runs the refused lock's destructor before the file is checked: its
        // Release must leave a lock it never held.
        edit::SourceLock lock(path);
        pid_t holder = 0;
        EXPECT_EQ(lock.Take(&holder), edit::SourceLock::Outcome::Held);
        EXPECT_EQ(holder, other);
    }
    EXPECT_TRUE(fs::exists(path)) << "the holder's lock went with the one refused";
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

// Ended but not reaped, or a live process of another program given the dead
// holder's number: neither holds the lock.
TEST_F(SourceLockTest, AZombieOrAnotherProgramHoldsNothing) {
    const pid_t zombie = fork();
    if (zombie == 0) {
        _exit(0);
    }
    ASSERT_GT(zombie, 0);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT);  // ended, not reaped
    // The parent is alive but runs another program, so only the name comparison can reject it; the
    // zombie is rejected by its state.
    for (const pid_t holder : {zombie, getppid()}) {
        WriteLock(holder);
        edit::SourceLock lock(path);
        pid_t named = 0;
        EXPECT_EQ(lock.Take(&named), edit::SourceLock::Outcome::TakenOver) << holder;
        lock.Release();
    }
    waitpid(zombie, nullptr, 0);
}

TEST_F(SourceLockTest, ADeadOrUnreadableHoldersLockIsTakenOver) {
    for (const bool readable : {true, false}) {
        if (readable) {
            WriteLock(Ended());
        } else {
            fs::create_directories(path.parent_path());
            // No number can be read from this, which gives holder 0, never counted as alive.
            std::ofstream(path) << "garbage";
        }
        edit::SourceLock lock(path);
        pid_t holder = 0;
        EXPECT_EQ(lock.Take(&holder), edit::SourceLock::Outcome::TakenOver) << readable;
        lock.Release();
    }
}

}  // namespace
