// Small helpers shared by the test executables: temporary folders and
// running the built program as a child process.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Whether the tests run under a cross build's emulator (GP2X_TEST_EMULATOR),
// some fifty times slower than the build machine: the longest cases take a
// smaller size there.
constexpr bool kUnderEmulator = sizeof(GP2X_TEST_EMULATOR) > 1;

// A private folder under the system temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    // Under parent when it is given, else under the system temporary folder.
    explicit TempDir(const std::string& parent = "");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

struct ProcessResult {
    int status = -1;      // exit status, or 128 + signal number
    std::string output;   // standard output and standard error, interleaved
};

// The command that runs program with args: as it is, or, for a program of a
// cross build that the build machine cannot run itself, under the build's
// emulator (GP2X_TEST_EMULATOR, the emulator's command line with its items
// parted by '|') with argument 0 kept.
std::vector<std::string> CommandFor(const std::string& program, const std::vector<std::string>& args);

// Runs a program with the given arguments, extra environment variables and
// working folder; collects its output. Never uses a shell.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env = {},
                         const std::string& workDir = "");

// A program running with its standard input and output on pipes of ours.
struct PipedProcess {
    pid_t pid = -1;         // -1: it could not be started
    int toProcess = -1;     // its standard input
    int fromProcess = -1;   // its standard output (and standard error, when asked)
};

// Starts a program (CommandFor) with its standard input and output, and its
// standard error when withErrors, on pipes; the caller closes the pipes and
// ends the process. Never uses a shell.
PipedProcess StartPiped(const std::string& program, const std::vector<std::string>& args, bool withErrors);

// Splits text into lines (without their line ends).
std::vector<std::string> Lines(const std::string& text);

}  // namespace testsupport
