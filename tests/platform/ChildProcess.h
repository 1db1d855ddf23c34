// A program run as a child process in the background, its output going to a
// file, with every wait on it bounded: a test that drives a running program
// never hangs on it, and a child still running when the test ends is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace testsupport {

class ChildProcess {
public:
    // Starts `program` (looked up on PATH when it has no slash) with the
    // arguments and extra environment variables, in `workDir` when given;
    // standard output and standard error go to `outputPath`.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, const std::string& workDir,
                 const std::string& outputPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Whether the child has not ended yet (reaps it when it has).
    bool Running();
    // Waits at most `timeout` for the end. The exit status (128 + signal
    // number for a killed child), or -1 when it is still running.
    int Wait(std::chrono::milliseconds timeout);
    // Asks the child to end (SIGTERM), then kills it after `grace`.
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a program to its end in the background, killed after `timeout`
// (status -1 then, with a note in the output); collects its output.
ProcessResult RunBounded(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::string& workDir,
                         std::chrono::milliseconds timeout);

}  // namespace testsupport
