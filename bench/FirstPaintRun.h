#pragma once

// Starts one of the benchmarked programs, which quit once their window is
// complete, with its output discarded. Shared by the start-up and the
// memory benchmarks, which run the same two programs. The platform is the
// offscreen one unless given (xcb, with DISPLAY naming the X server).

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

// The child's process id, or -1 when it could not be started. The optional
// argument is passed on to the program; the optional environment entries
// ("NAME=value") are added to its environment, after the platform's.
inline pid_t spawnToFirstPaint(const char *exe, const char *argument = nullptr,
                               const std::vector<std::string> &extraEnv = {},
                               const char *platform = "offscreen")
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            env.push_back(entry);
    }
    env.push_back(std::string("QT_QPA_PLATFORM=") + platform);
    for (const std::string &entry : extraEnv) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&](const std::string &e) { return e.rfind(name, 0) == 0; });
        env.push_back(entry);
    }
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(exe), const_cast<char *>(argument), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}
