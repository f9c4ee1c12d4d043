// quelmar-trace: runs the simulation model without a window, from a script.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/trace/FdIo.h"
#include "tools/trace/Stop.h"
#include "tools/trace/TraceScript.h"

#ifndef QUELMAR_VERSION
// Must be a string literal, because main joins it to its neighbours at compile time.
#define QUELMAR_VERSION "unknown"
#endif

namespace {

using namespace quelmar::trace;

// The line limit of 1048576 bytes quoted here is DefaultMaxLineBytes, which main leaves in place;
// the two must change together.
constexpr std::string_view Help =
    "usage: quelmar-trace [--csv | --csv-dir FOLDER] [SCRIPT]\n"
    "Runs the electron simulation without a window. Reads the script from SCRIPT,\n"
    "or from standard input, one command a line (blank lines and # comments skipped):\n"
    "  solve CATHODE ANODE   solve the potential for the two voltages\n"
    "  frames N              N frames: release electrons, then step and plot them\n"
    "  track N               N frames: 'track N', then after each frame 'frame F E'\n"
    "                        (F counts all frames so far) and 'k X Y Z VX VY VZ'\n"
    "                        for each of its E electrons\n"
    "  clear                 destroy every electron\n"
    "  state                 'count C', then 'k X Y Z VX VY VZ AX AY AZ' per slot ('k -' if empty)\n"
    "  grid                  'scale S', then 'i v0 ... v100' for i = -100 ... 100\n"
    "  points                'points N', then 'x y z' for each point the last frame plotted\n"
    "Doubles are written as 16 hex digits of their bit pattern, singles as 8.\n"
    "A command line may be up to 1048576 bytes long; comment lines any length.\n"
    "Options:\n"
    "  --csv               write CSV instead: a header row, numbers in the shortest\n"
    "                      decimal that reads back exactly, tables parted by an empty\n"
    "                      line. state: slot,x,y,z,vx,vy,vz,ax,ay,az (an empty slot\n"
    "                      has empty fields); grid: i,j,x,y,potential,scale;\n"
    "                      points: x,y,z; track: frame,slot,x,y,z,vx,vy,vz\n"
    "  --csv-dir FOLDER    CSV, each table in a new file in FOLDER (made if missing,\n"
    "                      else it must be empty): 0000000001-state.csv,\n"
    "                      0000000002-grid.csv ...\n"
    "  --help, --version   print this text, or the version\n"
    "SIGINT or SIGTERM stops the run at once, after writing out what was printed;\n"
    "the output ends after the last whole table (of a track, its last whole frame).\n"
    "Exit status: 0 at the end of the script; 2 after an error (in the script, or in\n"
    "reading or writing) on standard error; 128 + the signal's number when stopped,\n"
    "141 without a message for a broken pipe.\n";

struct Arguments {
  Format format = Format::Hex;
  std::optional<std::string> folder;
  std::optional<std::string> script;
  bool help = false, version = false;
};

// Returns the error text, empty if the arguments are fine.
std::string Parse(int argc, char** argv, Arguments& a) {
  // Goes false at the first "--", after which even a word that starts with dashes is taken as the
  // script's name.
  bool options = true;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      a.help = true;
    } else if (options && arg == "--version") {
      a.version = true;
    } else if (options && arg == "--csv") {
      a.format = Format::Csv;
    } else if (options && arg == "--csv-dir") {
      // Steps onto the folder before reading it, so an option at the very end is reported instead
      // of used without a value. The next word is taken whatever it looks like, even "--csv".
      if (++k == argc) return "--csv-dir needs a folder";
      a.format = Format::Csv;
      a.folder = argv[k];
    } else if (options && arg.size() > 2 && arg.substr(0, 2) == "--") {
      // Only words that start with two dashes are refused; "-" or "-x" falls through and names a
      // script.
      return "unknown option " + ShownName(arg);
    } else if (a.script) {
      return "too many arguments";
    } else {
      a.script = std::string(arg);
    }
  }
  return {};
}

// An error without a message ends the program silently, with its status alone, as the help text
// promises for a broken pipe.
int Fail(const IoError& e) {
  if (!e.message.empty()) std::cerr << e.message << '\n';
  return e.status;
}

// Goes through StdoutSink rather than std::cout, so a failure to write the help or version text
// gives an exit status like any other output error. The flush stays inside the try block for the
// same reason.
int Print(std::string_view text, bool stdoutClosed) {
  try {
    StdoutSink out(stdoutClosed);
    out.Write(text);
    out.Flush();
    return 0;
  } catch (const IoError& e) {
    return Fail(e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Comes before the script is opened, since open hands out the lowest free descriptor: with
  // standard input or output closed, the script could otherwise land on 0 or 1. The result is kept
  // to tell the source and sink which of them were closed.
  const auto closed = ReserveStandardDescriptors();
  HandleStopSignals();

  Arguments args;
  // The whole command line is parsed before anything is acted on, so a bad argument after --help
  // still gives the error and status 2.
  if (const std::string error = Parse(argc, argv, args); !error.empty()) {
    std::cerr << "quelmar-trace: " << error << " (see --help)\n";
    return 2;
  }
  // Help wins over version when both are given, and neither opens the script nor makes the folder.
  if (args.help) return Print(Help, closed[1]);
  if (args.version) return Print("quelmar-trace " QUELMAR_VERSION "\n", closed[1]);

  try {
    int fd = 0;
    std::string name = "standard input";
    bool inputClosed = closed[0];
    if (args.script) {
      // The shown form is for messages only; open gets the path exactly as it was given.
      name = ShownName(*args.script);
      fd = open(args.script->c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) throw IoError{2, "quelmar-trace: " + name + ": cannot be read: " + ErrorText(errno)};
      // closed[0] speaks of descriptor 0, which is not read once a script has been opened.
      inputClosed = false;
    }
    // The script is opened first: a folder is not made for a script that
    // cannot be read.
    std::unique_ptr<Sink> out;
    // Parse sets the CSV format along with the folder, so a FolderSink is not paired with hex
    // output.
    if (args.folder) {
      out = std::make_unique<FolderSink>(*args.folder);
    } else {
      out = std::make_unique<StdoutSink>(closed[1]);
    }
    // What was printed is flushed before each read of the script, which
    // may wait for more input.
    FdSource in(fd, name, inputClosed, [&] { out->Flush(); });
    // maxFramesPerCommand stays unset, so frames and track run as long as the script asks.
    Options options;
    options.format = args.format;
    options.stop = &StopSignal;
    return RunScript(in, *out, std::cerr, options);
  } catch (const IoError& e) {
    return Fail(e);
  }
}
