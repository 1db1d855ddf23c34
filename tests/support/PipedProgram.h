// A program a test drives through pipes (StartPiped): bytes written to its
// standard input, its output read line by line with a bounded wait, stopped
// and let go on by signals, and killed by its process id when the object
// goes. Signals go only to the process this object started, and only until
// it has been reaped: never to a process id below 1 (-1 would reach every
// process the test may signal), nor to an id the system may have given to
// another process since.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class PipedProgram {
public:
    // Starts program with args (CommandFor); its standard error shares the
    // output's pipe when withErrors. Started() tells whether it ran.
    PipedProgram(const std::string& program, const std::vector<std::string>& args, bool withErrors);
    // Kills the program (SIGKILL) unless it has been reaped, reaps it and
    // closes the pipes.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    // Its process id; -1 when it could not be started.
    pid_t Pid() const { return pid_; }

    // Writes the bytes in one write; false when not all of them went (the
    // program never started, its input was ended, or it has gone: that
    // raises no SIGPIPE here).
    bool Write(const std::string& bytes);
    // Closes the program's standard input.
    void EndInput();
    // Sends the program the signal number. false, and no signal sent, when
    // it never started or has been reaped.
    bool Signal(int number);
    // Stops the program (SIGSTOP) or lets it go on (SIGCONT), as Signal.
    bool Pause(bool paused);

    // The next whole line of its output, without its '\n', within timeoutMs;
    // false when none came in time or the output ended first (a last line
    // without '\n' is never returned).
    bool ReadLine(std::string& line, int timeoutMs);
    // Whether its output has ended (it closed it, mostly by ending).
    bool OutputEnded() const { return outputEnded_; }
    // Reaps the program within timeoutMs: its exit status, or 128 + the
    // signal that ended it; -1 when it has not ended within timeoutMs or
    // never started.
    int Wait(int timeoutMs);

private:
    pid_t pid_ = -1;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    bool outputEnded_ = false;
    bool reaped_ = false;
    int status_ = -1;
    std::string pending_;   // output read but not yet returned as a line
};

}  // namespace testsupport
