// quelmar-trace: runs the simulation model without a window, from a script.
#include <fstream>
#include <iostream>
#include <string_view>

#include "TraceScript.h"

#ifndef QUELMAR_VERSION
#define QUELMAR_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Help =
    "usage: quelmar-trace [SCRIPT]\n"
    "Runs the electron simulation without a window. Reads the script from SCRIPT,\n"
    "or from standard input, one command a line (blank lines and # comments skipped):\n"
    "  solve CATHODE ANODE   solve the potential for the two voltages\n"
    "  frames N              N frames: release electrons, then step and plot them\n"
    "  clear                 destroy every electron\n"
    "  state                 'count C', then 'k X Y Z VX VY VZ AX AY AZ' per slot ('k -' if empty)\n"
    "  grid                  'scale S', then 'i v0 ... v100' for i = -100 ... 100\n"
    "  points                'points N', then 'x y z' for each point the last frame plotted\n"
    "Doubles are written as 16 hex digits of their bit pattern, singles as 8.\n"
    "Exit status: 0 at the end of the script, 2 after an error on standard error.\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "quelmar-trace: too many arguments (see --help)\n";
    return 2;
  }
  if (argc == 2) {
    const std::string_view arg = argv[1];
    if (arg == "--help") {
      std::cout << Help;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "quelmar-trace " << QUELMAR_VERSION << '\n';
      return 0;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "quelmar-trace: " << arg << ": cannot be read\n";
      return 2;
    }
    return quelmar::trace::RunScript(file, std::cout, std::cerr);
  }
  return quelmar::trace::RunScript(std::cin, std::cout, std::cerr);
}
