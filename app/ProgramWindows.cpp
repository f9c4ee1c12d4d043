#include "app/ProgramWindows.h"

#include "app/Arrangement.h"
#include "panel/Unit2.h"
#include "panel/Unit3.h"
#include "ui/ViewControls.h"
#include "view/Unit1.h"

namespace quelmar {

ProgramWindows::ProgramWindows() {
  // The main window's creation handler runs here and must not reach the
  // panel or the about window: neither exists yet.
  form1_ = std::make_unique<TForm1>();
  Form1 = form1_.get();
  options_ = std::make_unique<TfrmOptions>(*form1_->Simulation, form1_->Running, form1_.get());
  frmOptions = options_.get();
  about_ = std::make_unique<TfrmAbout>();
  frmAbout = about_.get();

  // Each frame reads the panel's controls; each show arranges the screen;
  // the about button centres the about window.
  form1_->ReadViewControls = [panel = options_.get()] { return panel->CurrentViewControls(); };
  options_->CentreAbout = [this] { CentreAbout(*about_, *options_); };
  ArrangeWhenShown(*form1_, *options_, *about_);
}

ProgramWindows::~ProgramWindows() {
  // The main window goes last and reads the panel no more once it is gone.
  form1_->ReadViewControls = [] { return ViewControls{}; };
  frmAbout = nullptr;
  about_.reset();
  frmOptions = nullptr;
  options_.reset();
  Form1 = nullptr;
  form1_.reset();
}

}  // namespace quelmar
