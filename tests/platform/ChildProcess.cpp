/*
 * Runs a program as a forked child whose standard output and error go to a file and whose standard
 * input comes from /dev/null, then polls it without blocking so every wait ends by a deadline.
 * Once waitpid reaps the child, its status is kept in status_, and later calls to Running, Wait
 * and Stop return without waiting again. Stop moves from SIGTERM to SIGKILL, and the destructor
 * kills a child that is still running. RunBounded combines these steps in a temporary folder.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// Gives the exit code, or 128 plus the signal number, so a child killed by SIGKILL (9) gives 137.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env, const std::string& workDir,
                           const std::string& outputPath) {
    // O_CLOEXEC keeps this descriptor out of the executed program; the dup2 copies on 1 and 2 do
    // not carry the flag.
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error("cannot create " + outputPath);
    pid_ = fork();
    if (pid_ < 0) {
        close(out);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // The child ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out, 1);
        dup2(out, 2);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // 126 and 127 follow the shell's codes for a failed chdir or exec, and Wait reports them
        // as the child's status.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        const std::vector<std::string> command = CommandFor(program, args);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out);
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        Wait(std::chrono::milliseconds(5000));
    }
}

bool ChildProcess::Running() {
    if (pid_ < 0 || status_ >= 0) return false;
    int raw = 0;
    // Any result but the child's pid, such as 0 while it runs, counts as still running.
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    status_ = StatusOf(raw);
    return false;
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    // Wait gives -1 only on timeout, so a status of 0 or more means SIGTERM was enough.
    if (Wait(grace) >= 0) return;
    kill(pid_, SIGKILL);
    Wait(std::chrono::milliseconds(5000));
}

ProcessResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::string& workDir,
                         std::chrono::milliseconds timeout) {
    TempDir dir;
    const std::string outputPath = dir.File("output");
    ProcessResult result;
    {
        ChildProcess child(program, args, env, workDir, outputPath);
        result.status = child.Wait(timeout);
        // The status stays -1 even after Stop reaps the child.
        if (result.status < 0) child.Stop();
    }
    result.output = ReadFile(outputPath);
    if (result.status < 0) result.output += "\n[killed: still running after " + std::to_string(timeout.count()) + " ms]\n";
    return result;
}

}  // namespace testsupport
