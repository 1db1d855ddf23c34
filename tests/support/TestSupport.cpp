/*
 * Gives tests temporary folders, whole-file reads and writes, and two ways to run a program as a
 * child. RunProcess waits for the child and collects its output, while StartPiped leaves it
 * running on pipes for PipedProgram. Both build their command through CommandFor, which may put
 * the configured emulator in front, and both exec it directly with execv.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir(const std::string& parent) {
    std::string pattern =
        (parent.empty() ? std::filesystem::temp_directory_path().string() : parent) + "/gp2xtest.XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, nul-terminated copy of the
    // pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // This one check also covers a file that could not be opened, since writing to a failed stream
    // leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

namespace {

// The machine an ELF file is built for, or -1 when it is no ELF file.
int ElfMachine(const std::string& path) {
    unsigned char header[20] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "\x7f" "ELF", 4) != 0) return -1;
    // Bytes 18 and 19 of the header; a file shorter than 20 bytes or without the ELF magic gives
    // -1.
    return header[18] | header[19] << 8;  // e_machine, little-endian
}

}  // namespace

std::vector<std::string> CommandFor(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command;
    const std::string emulator = GP2X_TEST_EMULATOR;
    // The emulator goes in front only when program's ELF machine equals that of the running test
    // executable. For example, items "emu|-x" give emu, -x, -0, program, program, then args.
    if (!emulator.empty() && ElfMachine(program) == ElfMachine("/proc/self/exe")) {
        std::stringstream items(emulator);
        for (std::string item; std::getline(items, item, '|');) command.push_back(item);
        command.insert(command.end(), {"-0", program});
    }
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

PipedProcess StartPiped(const std::string& program, const std::vector<std::string>& args, bool withErrors) {
    const std::vector<std::string> command = CommandFor(program, args);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    PipedProcess process;
    int in[2], out[2];
    // O_CLOEXEC keeps the pipe ends out of every exec'd program; dup2 onto 0, 1 and 2 clears the
    // flag, so only those survive execv.
    if (pipe2(in, O_CLOEXEC) != 0) return process;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return process;
    }
    process.pid = fork();
    if (process.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        if (withErrors) dup2(out[1], 2);
        execv(argv[0], argv.data());
        // _exit runs no exit handlers and flushes no copied stdio buffers when execv fails.
        _exit(127);
    }
    close(in[0]);
    // The parent drops the child's ends, so reading out[0] sees end of file when the child ends,
    // and closing in[1] ends the child's input.
    close(out[1]);
    if (process.pid < 0) {
        close(in[1]);
        close(out[0]);
        return process;
    }
    process.toProcess = in[1];
    process.fromProcess = out[0];
    return process;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& workDir) {
    const std::vector<std::string> command = CommandFor(program, args);
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipefd[2];
    if (pipe(pipefd) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // 126 for a working folder it cannot enter, 127 for a program that execv cannot run.
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    ProcessResult result;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            // One '\r' before each '\n' is dropped: "a\r\nb\n\n" gives "a", "b" and "". A last
            // line without '\n' is kept unless it is empty.
            if (!cur.empty() && cur.back() == '\r') cur.pop_back();
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

}  // namespace testsupport
