#pragma once
// End-to-end tests of what a program does without a terminal: it runs with
// standard input from /dev/null and its two outputs caught apart, and is
// killed when it has not ended within the time-out.
#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

struct ProgramRun {
    int Status = -1;       // exit status, 128 + n when signal n ended it
    bool TimedOut = false; // killed at the time-out; Status is then -1
    std::string Out;       // standard output
    std::string Err;       // standard error
};

struct ProgramStart {
    std::vector<std::string> Arguments; // the program first
    // "NAME=value" sets a variable, "-NAME" removes it.
    std::vector<std::string> Environment;
    std::string Directory; // empty: the current one
    std::chrono::milliseconds Timeout = 10s;
};

ProgramRun RunProgram(const ProgramStart& start);
