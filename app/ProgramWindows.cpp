#include "app/ProgramWindows.h"

#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "view/Unit1.h"

namespace quelmar {

ProgramWindows::ProgramWindows() {
  // The main window's creation handler runs here and must not reach the
  // panel or the about window: neither exists yet.
  form1_ = std::make_unique<TForm1>();
  Form1 = form1_.get();
  options_ = std::make_unique<TfrmOptions>();
  frmOptions = options_.get();
  about_ = std::make_unique<TfrmAbout>();
  frmAbout = about_.get();
}

ProgramWindows::~ProgramWindows() {
  frmAbout = nullptr;
  about_.reset();
  frmOptions = nullptr;
  options_.reset();
  Form1 = nullptr;
  form1_.reset();
}

}  // namespace quelmar
