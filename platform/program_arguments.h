#pragma once
// The arguments a program was started with, as program text (UTF-8).

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name. On Windows they are taken from
// the wide-character command line, since `argv` holds them in the system
// code page, where a Japanese folder name may not fit.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace platform
