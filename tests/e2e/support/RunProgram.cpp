// Runs a program without a terminal for the end-to-end tests: its
// environment, its two outputs caught apart, and a time-out.
#include "e2e/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace {
// The environment the child gets: this process's own with the changes made.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        variables.emplace_back(*v);
    for (const std::string& change : changes) {
        // A change starting with "-" names a variable to drop, so "-HOME" removes HOME, while
        // "TERM=xterm" first drops every existing TERM entry and then adds the new one.
        bool removal = change.front() == '-';
        std::string name = removal ? change.substr(1) : change.substr(0, change.find('='));
        // Matching on the name plus "=" keeps "PATH" from also removing "PATHEXT".
        std::erase_if(variables, [&](const std::string& v) { return v.starts_with(name + "="); });
        if (!removal) variables.push_back(change);
    }
    return variables;
}

// The pointers point into the strings in texts, so that vector must stay unchanged until exec; the
// final null ends the list as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: no calls that might allocate.
[[noreturn]] void ExecChild(const ProgramStart& start, char** argv, char** envp, int out, int err) {
    // dup2 clears close-on-exec on the new descriptors 0, 1 and 2, so only these survive exec; the
    // original pipe ends close there.
    int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(input, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Exit status 126 means the directory could not be entered and 127 means exec failed,
    // following the shell's convention.
    if (!start.Directory.empty() && chdir(start.Directory.c_str()) != 0) _exit(126);
    execvpe(argv[0], argv, envp);
    _exit(127);
}

// Reads both pipes until each is at its end or the deadline has passed;
// false at the deadline.
bool ReadBoth(int out, int err, ProgramRun& run, std::chrono::steady_clock::time_point deadline) {
    pollfd ends[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* texts[2] = {&run.Out, &run.Err};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // A negative descriptor is ignored by poll, so a finished pipe drops out without
        // rebuilding the array.
        if (poll(ends, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            char buffer[4096];
            ssize_t n = read(ends[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ends[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}
} // namespace

ProgramRun RunProgram(const ProgramStart& start) {
    std::vector<std::string> arguments = start.Arguments;
    std::vector<std::string> environment = ChildEnvironment(start.Environment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) ExecChild(start, argv.data(), envp.data(), out[1], err[1]);
    // The parent must close its write ends, or the reads would never see end of file.
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    auto deadline = std::chrono::steady_clock::now() + start.Timeout;
    if (!ReadBoth(out[0], err[0], run, deadline)) {
        kill(child, SIGKILL);
        run.TimedOut = true;
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    // The child is reaped even after being killed, so no zombie is left behind.
    waitpid(child, &status, 0);
    if (!run.TimedOut)
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
