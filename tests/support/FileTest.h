#pragma once
// File tests: each test runs in a fresh scratch directory that is its current
// directory, so DOS names such as "GAMEDAT.TSL" stand for files in it.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

class FileTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<ScratchDir> Scratch;
};

// Host files, by path relative to the scratch directory.
void WriteHostFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
std::string ReadHostFile(const std::string& path);
// Another program rewriting a host file in place: the same file with new
// bytes, its modification time a second on from what it was (two writes in
// one tick of the clock could otherwise share one).
void RewriteHostFile(const std::string& path, const std::string& bytes);
bool HostPathExists(const std::string& path); // without following a last link
// Seconds since the epoch of a local date and time, as file times are kept.
int64_t LocalSeconds(int year, int month, int day, int hour, int min, int sec);
// The names in a host directory, sorted, without "." and "..".
std::vector<std::string> HostDirNames(const std::string& dir = ".");

// Runs body in a child process as an ordinary user (nobody, when the tests run
// as root), so that the kernel refuses what it would refuse any user. Returns
// the child's exit status; -1 when the user could not be changed.
int RunAsOrdinaryUser(const std::function<int()>& body);
// The user and group RunAsOrdinaryUser runs as.
uid_t OrdinaryUid();
gid_t OrdinaryGid();
