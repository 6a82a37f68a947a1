#pragma once

// Runs the built kvor-cli as a user would: a child process with its own stdout and stderr.

#include "../TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace realcli {

namespace fs = std::filesystem;

struct Run {
    int Status = -1;  // exit status, or -1 when it did not exit normally
    int Signal = 0;   // the signal that ended it
    std::string Out;  // stdout
    std::string Err;  // stderr
    long PeakKiB = 0; // peak resident memory
};

using kvor::testing::ReadBack;

// The program under test: the build's kvor-cli, or KVOR_CLI_UNDER_TEST (to check that a test
// fails against an earlier build).
inline std::string Program() {
    const char* other = std::getenv("KVOR_CLI_UNDER_TEST");
    return other != nullptr && *other != '\0' ? other : KVOR_CLI_PATH;
}

// Starts kvor-cli with the arguments in `folder`, its output going to files there; `whileRunning`
// (if given) is called with the child's process id until it returns false or the child ends.
inline Run Start(const std::vector<std::string>& args, const fs::path& folder,
                 const std::function<bool(pid_t)>& whileRunning = {}) {
    Run run;
    const fs::path out = folder / ".stdout";
    const fs::path err = folder / ".stderr";
    std::vector<std::string> argv{Program()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    if (whileRunning) {
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && whileRunning(pid)) {
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.PeakKiB = usage.ru_maxrss;
    run.Out = ReadBack(out);
    run.Err = ReadBack(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// Collects what is written to a FIFO, opened for reading before any writer comes, so that a
// program that never opens the FIFO cannot leave the test waiting.
class FifoReader {
public:
    explicit FifoReader(const fs::path& fifo) : m_fd(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {
        EXPECT_GE(m_fd, 0) << fifo;
        m_thread = std::thread([this] { Collect(); });
    }
    ~FifoReader() {
        if (m_thread.joinable()) {
            Stop();
        }
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Once the writer is done: everything it wrote.
    std::string Stop() {
        m_finished = true;
        m_thread.join();
        ::close(m_fd);
        return m_bytes;
    }

private:
    void Collect() {
        std::vector<char> chunk(std::size_t{1} << 16);
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 20);
            if (ready > 0 && (p.revents & POLLIN) != 0) {
                const ssize_t n = ::read(m_fd, chunk.data(), chunk.size());
                if (n > 0) {
                    m_bytes.append(chunk.data(), static_cast<std::size_t>(n));
                    continue;
                }
            }
            if ((ready > 0 && (p.revents & POLLHUP) != 0) || (ready == 0 && m_finished)) {
                return;
            }
        }
    }

    int m_fd;
    std::atomic<bool> m_finished{false};
    std::string m_bytes;
    std::thread m_thread;
};

// A fresh folder for one test, removed afterwards.
using Folder = kvor::testing::TempFolder;

} // namespace realcli
