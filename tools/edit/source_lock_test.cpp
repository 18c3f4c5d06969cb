#include "tools/edit/source_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class SourceLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("glorble-lock-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        path = folder / "recovery" / "01_01-abc.lock";
    }
    void TearDown() override { fs::remove_all(folder); }

    void WriteLock(pid_t holder) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << holder << "\n";
    }

    // A process that has ended: its number names no one alive.
    static pid_t Ended() {
        const pid_t child = fork();
        if (child == 0) {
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
    const pid_t parent = getppid();  // alive while the test runs
    WriteLock(parent);
    {
        edit::SourceLock lock(path);
        pid_t holder = 0;
        EXPECT_EQ(lock.Take(&holder), edit::SourceLock::Outcome::Held);
        EXPECT_EQ(holder, parent);
    }
    EXPECT_TRUE(fs::exists(path)) << "the holder's lock went with the one refused";
}

TEST_F(SourceLockTest, ADeadOrUnreadableHoldersLockIsTakenOver) {
    for (const bool readable : {true, false}) {
        if (readable) {
            WriteLock(Ended());
        } else {
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "garbage";
        }
        edit::SourceLock lock(path);
        pid_t holder = 0;
        EXPECT_EQ(lock.Take(&holder), edit::SourceLock::Outcome::TakenOver) << readable;
        lock.Release();
    }
}

}  // namespace
