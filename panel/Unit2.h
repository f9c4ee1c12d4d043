#pragma once
// The control panel: view choices that every frame reads, the electrode
// voltages, start, pause and stop, and the about button.
#include <QWidget>
#include <functional>

namespace quelmar {
class ElectronsList;
class PanelScroll;
struct ViewControls;
}  // namespace quelmar

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWindow;

// A one-line edit with its label above it; both are children of the edit's
// group box.
struct TLabeledEdit {
  QLabel* EditLabel = nullptr;
  QLineEdit* Edit = nullptr;
};

class TfrmOptions : public QWidget {
  Q_OBJECT
 public:
  // Start, pause and stop act on simulation and running (the main window's
  // container and its Running); the start button's error box belongs to
  // errorBoxOwner. App hands them over, and they outlive the panel.
  TfrmOptions(quelmar::ElectronsList& simulation, bool& running, QWindow* errorBoxOwner,
              QWidget* parent = nullptr);

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8;
  QSlider* TrackBar1;  // horizontal, 0 to 100
  QPushButton *Button1, *Button2, *Button3, *Button4;
  TLabeledEdit LabeledEdit1, LabeledEdit2;
  // Scrolls the controls when the panel is shorter than their layout.
  quelmar::PanelScroll* Scroll = nullptr;

  // The client width below which the controls would be cut off, for a
  // client area of the given height (a short one also holds a scroll bar).
  int ContentWidth(int clientHeight) const;

  quelmar::ElectronsList& Simulation;
  bool& Running;

  // Where the about button puts the about window before showing it; app
  // centres it on the screen it arranges. Until then it stays where it is.
  std::function<void()> CentreAbout = [] {};

  // The view controls' states as every frame reads them.
  quelmar::ViewControls CurrentViewControls() const;

  // The distance box's caption for a slider position.
  static QString DistanceCaption(int distance);

  // Handlers.
  void TrackBar1Change();
  void Button1Click();  // start: raises quelmar::ConvertError for a voltage that is not a number
  void Button2Click();  // pause
  void Button3Click();  // stop
  void Button4Click();  // about
  // A character is about to be typed into the cathode or anode field; the
  // handler swallows it by setting it to 0.
  void LabeledEdit1KeyPress(char32_t& key);
  void LabeledEdit2KeyPress(char32_t& key);
  void FormResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmOptions* frmOptions;
