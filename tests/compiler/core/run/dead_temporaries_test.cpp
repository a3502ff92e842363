/*
 * Checks how a leftover file's owner process is read from the end of its name, and that only the
 * leftovers of processes that no longer exist are removed. LeftoverOwner is tested against a table
 * of name endings. RemoveDeadTemporaries is run on a temporary folder holding mixed files, and the
 * surviving names are compared with those expected.
 */
#include "compiler/core/run/dead_temporaries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

// Each row pairs a name ending with the owner pid that LeftoverOwner must return; 0 marks an
// ending that is not a leftover, such as an eleven-digit pid.
TEST(DeadTemporaries, OwnerOfALeftoverName) {
    const struct {
        const char* rest;
        long owner;
    } cases[] = {
        {"~123-0", 123},          {"~123-4.123-7.tmp", 123}, {"77-2.tmp", 77}, {"~123-", 0},
        {"~-1", 0},               {"~123-0.tmp", 0},         {"123-0", 0},     {"~123-0.bak", 0},
        {"~12a-0", 0},            {"bak", 0},                {"", 0},          {"~123-0.123-7.tmpx", 0},
        {"~12345678901-0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeftoverOwner(c.rest), c.owner) << c.rest;
}

std::set<std::string> Names(const testing_support::TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// A killed compile's work file and temporaries go; those of a compile still
// running, of another level, the level source and anything else stay.
TEST(DeadTemporaries, OnlyThoseOfDeadProcessesGo) {
    // A child that exits at once and is then reaped gives a pid with no process behind it, while
    // the parent of the test runner is still alive.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(getppid());

    testing_support::TempDir dir;
    const std::set<std::string> kept = {
        "lv.lvc",
        "lv.$$p",
        "lv.lvc.~" + live + "-0",
        "lv.lvc." + live + "-3.tmp",
        "other.lvc.~" + dead + "-0",
        "lv.lvc.bak",
        "lv.lvc.~" + dead + "-9",  // the level source, named like a leftover
    };
    // These are the work file and temporaries of the dead pid, for both lv.lvc and lv.$$p.
    const std::set<std::string> gone = {
        "lv.lvc.~" + dead + "-0",
        "lv.lvc.~" + dead + "-0." + dead + "-5.tmp",
        "lv.lvc." + dead + "-1.tmp",
        "lv.$$p." + dead + "-2.tmp",
    };
    for (const auto* names : {&kept, &gone})
        for (const std::string& name : *names) testing_support::WriteText(dir.file(name), name);
    // The second argument names the level source, which is kept even though its name has the same
    // form as a dead process's leftover.
    RemoveDeadTemporaries({dir.file("lv.lvc"), dir.file("lv.$$p")}, dir.file("lv.lvc.~" + dead + "-9"));
    EXPECT_EQ(Names(dir), kept);
}

}  // namespace
