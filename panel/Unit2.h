#pragma once
// The control panel: view choices that every frame reads, the electrode
// voltages, start, pause and stop, and the about button.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// A one-line edit with its label above it; both are children of the edit's
// group box.
struct TLabeledEdit {
  QLabel* EditLabel = nullptr;
  QLineEdit* Edit = nullptr;
};

class TfrmOptions : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmOptions(QWidget* parent = nullptr);

  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6, *GroupBox7;
  QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7,
      *CheckBox8;
  QSlider* TrackBar1;  // horizontal, 0 to 100
  QPushButton *Button1, *Button2, *Button3, *Button4;
  TLabeledEdit LabeledEdit1, LabeledEdit2;

  void FormResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

extern TfrmOptions* frmOptions;
