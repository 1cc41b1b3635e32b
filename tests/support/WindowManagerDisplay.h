#pragma once
// A private X display with a window manager, for the window tests that must see
// what a user gets: offscreen, Qt keeps a window's state to itself, while under
// a window manager the manager decides (and may refuse) what Qt asks for.
//
// start() runs Xvfb on a free display number (Xvfb picks it, so tests running
// side by side never meet) and openbox on it, and points DISPLAY at it. Call it
// before the QApplication exists; the destructor ends both processes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace corvane::testing {

class WindowManagerDisplay {
public:
    WindowManagerDisplay() = default;
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;
    ~WindowManagerDisplay()
    {
        for (pid_t pid : {m_windowManager, m_server})
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
    }

    // True when the display runs and openbox manages it; otherwise why not in whyNot().
    bool start()
    {
        const std::string server = findProgram("Xvfb");
        const std::string manager = findProgram("openbox");
        const std::string xprop = findProgram("xprop");
        if (server.empty() || manager.empty() || xprop.empty()) {
            m_whyNot = "Xvfb, openbox or xprop is not installed (packages xvfb, openbox, x11-utils)";
            return false;
        }
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return fail("no pipe for Xvfb");
        const std::string fd = std::to_string(pipeEnds[1]);
        m_server = spawn({server, "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, pipeEnds[0]);
        ::close(pipeEnds[1]);
        const std::string number = readLine(pipeEnds[0], std::chrono::seconds(20));
        ::close(pipeEnds[0]);
        if (m_server <= 0 || number.empty()) return fail("Xvfb did not start");
        m_display = ":" + number;
        ::setenv("DISPLAY", m_display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);

        m_windowManager = spawn({manager, "--sm-disable"}, -1);
        if (m_windowManager <= 0) return fail("openbox did not start");
        // The manager has taken the display once it announces itself on the root window.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (run({xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return fail("openbox did not take the display");
    }

    const std::string& whyNot() const { return m_whyNot; }
    const std::string& display() const { return m_display; }

    // The atoms of _NET_WM_STATE the window manager set on an X window.
    static std::string windowState(unsigned long windowId)
    {
        return run({findProgram("xprop"), "-id", std::to_string(windowId), "_NET_WM_STATE"});
    }

private:
    bool fail(const std::string& why)
    {
        m_whyNot = why;
        return false;
    }

    static std::string findProgram(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        std::size_t start = 0;
        while (start <= folders.size()) {
            const std::size_t end = folders.find(':', start);
            const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return {};
    }

    // Starts the program with stdin from /dev/null, stdout to `outputTo` (else
    // thrown away) and stderr thrown away; `closeInChild` is not inherited.
    static pid_t spawn(const std::vector<std::string>& arguments, int closeInChild, int outputTo = -1)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (outputTo >= 0) posix_spawn_file_actions_adddup2(&actions, outputTo, STDOUT_FILENO);
        else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs a short program to its end and returns what it printed.
    static std::string run(const std::vector<std::string>& arguments)
    {
        int pipeEnds[2];
        if (arguments.front().empty() || ::pipe(pipeEnds) != 0) return {};
        const pid_t pid = spawn(arguments, pipeEnds[0], pipeEnds[1]);
        ::close(pipeEnds[1]);
        std::string output;
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
        ::close(pipeEnds[0]);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        return output;
    }

    // One line from the descriptor, or "" when none comes in time.
    static std::string readLine(int fd, std::chrono::seconds patience)
    {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) continue;
            char c;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_display;
    std::string m_whyNot;
};

}  // namespace corvane::testing
