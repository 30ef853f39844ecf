/*
 * Spawns a program found on PATH with stdin from /dev/null and times it from the spawn until
 * waitpid reports its exit. Its stdout either goes to /dev/null or is read through a pipe into the
 * result. Spawn and pipe failures return the default ChildRun, with exit code -1 and 0 ms.
 */
#include "ChildProcess.h"

#include "BenchClock.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

std::vector<char*> argumentPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    return text;
}

} // namespace

ChildRun RunChild(const std::vector<std::string>& argv, bool captureOutput)
{
    ChildRun run;
    int pipeEnds[2] = { -1, -1 };
    if (captureOutput && pipe(pipeEnds) != 0)
        return run;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        // In the child, stdout becomes the pipe's write end and both original pipe descriptors are
        // closed, so the child holds no other copy of the write end.
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }

    std::vector<char*> arguments = argumentPointers(argv);
    // The clock starts before the spawn, so process creation counts toward the time.
    const BenchClock clock;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (captureOutput) {
        // The parent's write end is closed before reading, so read sees end of file once the child
        // closes its stdout. Without this the read would never end.
        close(pipeEnds[1]);
        if (spawned == 0)
            run.output = readAll(pipeEnds[0]);
        close(pipeEnds[0]);
    }
    if (spawned != 0)
        return run;

    int status = 0;
    // The wait is retried if a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // With captured output the time also covers reading it, because the read finishes before the
    // wait.
    run.milliseconds = clock.milliseconds();
    // A child killed by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
