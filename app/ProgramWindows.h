#pragma once
// The program's three windows, created in a fixed order (main window, panel,
// about window), wired to each other and destroyed in the reverse order.
// While they exist the program-wide references Form1, frmOptions and
// frmAbout point at them. This is the one place that knows all three.
#include <memory>

class TForm1;
class TfrmOptions;
class TfrmAbout;

namespace quelmar {

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

 private:
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TfrmOptions> options_;
  std::unique_ptr<TfrmAbout> about_;
};

}  // namespace quelmar
