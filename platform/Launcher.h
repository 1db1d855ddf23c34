// Handing the process over to another program, and the shell.
#pragma once

namespace platform {

// One try at starting the launcher menu: the file run, with argv0 as its
// only argument.
struct LauncherTry {
    const char* file;
    const char* argv0;
};

// Tried in this order in the executable's directory.
constexpr LauncherTry kLauncherTries[] = {
    {"gp2xmenu.pge", "gp2xmenu.gpe"},
    {"gp2xmenu.pgu", "gp2xmenu.gpu"},
    {"gp2xmenu", "gp2xmenu"},
};
// The last try: the system's own launcher folder.
constexpr const char* kLauncherSystemDir = "/usr/gp2x";
constexpr LauncherTry kLauncherSystemTry = {"gp2xmenu", "gp2xmenu"};

// Whether file names something this process may execute (access X_OK).
bool CanExecute(const char* file);

// Flushes standard output, then replaces the process by file with argv0 as
// its only argument (execl). Returns -1 only when that failed.
int ReplaceProcess(const char* file, const char* argv0);

// Flushes standard output, then runs command through the shell (system);
// returns what system returns.
int ShellCommand(const char* command);

}  // namespace platform
