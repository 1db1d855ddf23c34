// The process entry: joins the command line and starts the program.
#include "core/ProgramEntry.h"

int main(int argc, char** argv) { return RunMain(argc, argv); }
