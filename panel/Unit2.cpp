#include "panel/Unit2.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <algorithm>
#include <string>

#include "model/ElectronsListClass.h"
#include "model/FloatText.h"
#include "panel/Beep.h"
#include "panel/ConvertError.h"
#include "panel/DecimalSeparator.h"
#include "panel/GroupBox.h"
#include "panel/PanelScroll.h"
#include "panel/TypedCharacter.h"
#include "panel/Unit3.h"
#include "panel/VoltageKeys.h"
#include "ui/DesignScale.h"
#include "ui/ErrorBox.h"
#include "ui/ViewControls.h"

TfrmOptions* frmOptions = nullptr;

namespace {
// The panel is laid out at 120 pixels per inch in a font whose line of text
// is 16 pixels high.
constexpr quelmar::DesignDensity PanelDesign{120, 14, 16};

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
  auto* box = new TGroupBox(caption, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(bounds);
  return box;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked,
                       QRect bounds) {
  auto* check = new QCheckBox(caption, parent);
  check->setObjectName(QString::fromLatin1(name));
  check->setChecked(checked);
  check->setGeometry(bounds);
  return check;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // No button of the panel reacts to Enter or Escape on its own.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setGeometry(bounds);
  return button;
}

// The label sits above the edit, 3 pixels clear of it, flush with its left edge.
TLabeledEdit NewLabeledEdit(QWidget* parent, const char* name, const QString& label, const QString& text,
                            QRect bounds, int labelWidth) {
  constexpr int LabelHeight = 16, LabelSpacing = 3;
  TLabeledEdit result;
  result.Edit = new QLineEdit(text, parent);
  result.Edit->setObjectName(QString::fromLatin1(name));
  result.Edit->setGeometry(bounds);
  result.EditLabel = new QLabel(label, parent);
  result.EditLabel->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
  result.EditLabel->setBuddy(result.Edit);
  result.EditLabel->setGeometry(bounds.x(), bounds.y() - LabelHeight - LabelSpacing, labelWidth, LabelHeight);
  return result;
}
}  // namespace

TfrmOptions::TfrmOptions(quelmar::ElectronsList& simulation, bool& running, QWindow* errorBoxOwner,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Simulation(simulation),
      Running(running) {
  setObjectName(QStringLiteral("frmOptions"));
  //: Title of the control panel's window.
  setWindowTitle(tr("Настройки"));

  //: Group box caption, like the others with a blank at each end: the blanks
  //: part the caption from the frame line that runs through it.
  GroupBox1 = NewGroupBox(this, "GroupBox1", tr(" Плоскости "), {10, 10, 100, 109});
  //: Check box: the reference grid in the plane of these two axes. Axis
  //: names, here and on the five check boxes after it, usually stay as they are.
  CheckBox1 = NewCheckBox(GroupBox1, "CheckBox1", tr("XY"), false, {10, 20, 70, 21});
  CheckBox2 = NewCheckBox(GroupBox1, "CheckBox2", tr("YZ"), false, {10, 49, 70, 21});
  CheckBox3 = NewCheckBox(GroupBox1, "CheckBox3", tr("XZ"), true, {10, 79, 70, 21});

  //: Group box caption, with a blank at each end.
  GroupBox2 = NewGroupBox(this, "GroupBox2", tr(" Оси "), {128, 10, 100, 109});
  //: Check box: the axis of this name, drawn through the origin.
  CheckBox4 = NewCheckBox(GroupBox2, "CheckBox4", tr("X"), false, {10, 20, 70, 21});
  CheckBox5 = NewCheckBox(GroupBox2, "CheckBox5", tr("Y"), false, {10, 49, 70, 21});
  CheckBox6 = NewCheckBox(GroupBox2, "CheckBox6", tr("Z"), false, {10, 79, 70, 21});

  //: Group box caption: the one written without blanks at its ends.
  GroupBox7 = NewGroupBox(this, "GroupBox7", tr("Поле"), {10, 128, 218, 50});
  //: Check box: draws the potential as a red and blue colour map.
  CheckBox8 = NewCheckBox(GroupBox7, "CheckBox8", tr("Отображать потенциалы"), false, {10, 20, 198, 21});

  GroupBox3 = NewGroupBox(this, "GroupBox3", DistanceCaption(50), {10, 187, 218, 80});
  TrackBar1 = new QSlider(Qt::Horizontal, GroupBox3);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(0, 100);
  TrackBar1->setSingleStep(1);
  TrackBar1->setPageStep(2);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setTickInterval(1);
  TrackBar1->setValue(50);
  TrackBar1->setGeometry(10, 30, 198, 40);

  //: Group box caption, with a blank at each end; the box holds the start,
  //: pause and stop buttons of the simulation.
  GroupBox4 = NewGroupBox(this, "GroupBox4", tr(" Вычисления "), {10, 276, 218, 158});
  //: Button: solves the field for the voltages and runs the simulation.
  Button1 = NewButton(GroupBox4, "Button1", tr("Пуск!"), {10, 30, 198, 30});
  //: Button: halts the electrons where they are.
  Button2 = NewButton(GroupBox4, "Button2", tr("Пауза"), {10, 69, 198, 31});
  //: Button: halts the simulation and removes every electron.
  Button3 = NewButton(GroupBox4, "Button3", tr("Стоп"), {10, 108, 198, 31});

  //: Group box caption, with a blank at each end: the electrode voltages.
  GroupBox5 = NewGroupBox(this, "GroupBox5", tr(" Напряжение "), {10, 443, 218, 90});
  //: Label above the cathode's voltage field (the voltage "at the cathode").
  LabeledEdit1 =
      NewLabeledEdit(GroupBox5, "LabeledEdit1", tr("На катоде"), QStringLiteral("-1"), {10, 49, 90, 24}, 70);
  //: Label above the anode's voltage field (the voltage "at the anode").
  LabeledEdit2 =
      NewLabeledEdit(GroupBox5, "LabeledEdit2", tr("На аноде"), QStringLiteral("20"), {118, 49, 90, 24}, 62);

  //: Group box caption, with a blank at each end: the view's own rotation.
  GroupBox6 = NewGroupBox(this, "GroupBox6", tr(" Вращение "), {10, 542, 218, 70});
  //: Check box: turns the view about the vertical axis on its own.
  CheckBox7 = NewCheckBox(GroupBox6, "CheckBox7", tr("Вращать"), false, {10, 30, 159, 20});

  //: Button: opens the about window.
  Button4 = NewButton(this, "Button4", tr("О программе"), {10, 620, 109, 31});

  // Tab order: the group boxes from top to bottom except that the field box
  // comes last, after the about button; inside a box, its controls in order.
  QWidget* const tabOrder[] = {CheckBox1,         CheckBox2,         CheckBox3, CheckBox4, CheckBox5,
                               CheckBox6,         TrackBar1,         Button1,   Button2,   Button3,
                               LabeledEdit1.Edit, LabeledEdit2.Edit, CheckBox7, Button4,   CheckBox8};
  for (std::size_t k = 1; k < std::size(tabOrder); ++k) setTabOrder(tabOrder[k - 1], tabOrder[k]);

  const quelmar::ScaleRatio ratio = quelmar::ScaleToScreen(*this, PanelDesign);
  // On a screen too short for the layout the controls above the about
  // button scroll; the button keeps 8 pixels above the bottom edge.
  Scroll = new quelmar::PanelScroll(*this, *Button4, quelmar::MulDiv(8, ratio.M, ratio.D), 8);

  connect(TrackBar1, &QSlider::valueChanged, this, &TfrmOptions::TrackBar1Change);
  connect(Button1, &QPushButton::clicked, this, quelmar::Guarded(errorBoxOwner, [this] { Button1Click(); }));
  connect(Button2, &QPushButton::clicked, this, &TfrmOptions::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TfrmOptions::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TfrmOptions::Button4Click);
  for (QLineEdit* edit : {LabeledEdit1.Edit, LabeledEdit2.Edit}) {
    edit->installEventFilter(this);
    // Composed text would bypass the key filter.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }

  // The outer size is never scaled: the strip is 200 pixels wide.
  setGeometry(941, 130, 200, 656);
}

quelmar::ViewControls TfrmOptions::CurrentViewControls() const {
  quelmar::ViewControls v;
  v.PlaneXY = CheckBox1->isChecked();
  v.PlaneYZ = CheckBox2->isChecked();
  v.PlaneXZ = CheckBox3->isChecked();
  v.AxisX = CheckBox4->isChecked();
  v.AxisY = CheckBox5->isChecked();
  v.AxisZ = CheckBox6->isChecked();
  v.Distance = TrackBar1->value();
  v.Rotate = CheckBox7->isChecked();
  v.Potentials = CheckBox8->isChecked();
  return v;
}

QString TfrmOptions::DistanceCaption(int distance) {
  //: Group box caption around the distance slider; %1 is the slider's
  //: position, 0 to 100. Keep the blank at each end, as on the other boxes.
  return tr(" Дистанция: %1 ").arg(distance);
}

void TfrmOptions::TrackBar1Change() { GroupBox3->setTitle(DistanceCaption(TrackBar1->value())); }

namespace {
double ParseVoltage(const QLineEdit& edit) {
  const std::string text = edit.text().toStdString();
  const std::string separator = QString(quelmar::DecimalSeparator()).toStdString();
  const std::optional<double> value = quelmar::ParseFloatText(text, separator);
  if (!value) {
    //: Error box text for a voltage field that does not hold a number; %1 is
    //: the field's text. The box adds a full stop at the end.
    const QString message = TfrmOptions::tr("'%1' is not a valid floating point value").arg(edit.text());
    throw quelmar::ConvertError(message.toStdString());
  }
  return *value;
}
}  // namespace

void TfrmOptions::Button1Click() {
  // The cathode is read first, so its text is the one reported when both
  // fields are bad; nothing changes unless both read.
  const double cathode = ParseVoltage(*LabeledEdit1.Edit);
  const double anode = ParseVoltage(*LabeledEdit2.Edit);
  // Electrons already in flight stay and go on in the new field.
  Simulation.SolveField(cathode, anode);
  Running = true;
}

void TfrmOptions::Button2Click() { Running = false; }

void TfrmOptions::Button3Click() {
  // The grid and the colour scale stay for the next start to overwrite.
  Simulation.Clear();
  Running = false;
}

void TfrmOptions::Button4Click() {
  quelmar::DefaultBeep();
  // Every press re-centres it, even when it is already open.
  CentreAbout();
  frmAbout->show();
  frmAbout->raise();
  frmAbout->activateWindow();
}

namespace {
void FilterVoltageKey(const QLineEdit& edit, char32_t& key) {
  const std::u32string text = edit.text().toStdU32String();
  if (quelmar::AcceptVoltageKey(key, text, quelmar::DecimalSeparator().unicode())) return;
  key = 0;
  quelmar::DefaultBeep();
}
}  // namespace

void TfrmOptions::LabeledEdit1KeyPress(char32_t& key) { FilterVoltageKey(*LabeledEdit1.Edit, key); }

void TfrmOptions::LabeledEdit2KeyPress(char32_t& key) { FilterVoltageKey(*LabeledEdit2.Edit, key); }

bool TfrmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const std::optional<char32_t> typed = quelmar::TypedCharacter(*static_cast<QKeyEvent*>(event));
  if (!typed) return false;  // editing and focus keys keep their usual meaning
  char32_t key = *typed;
  if (watched == LabeledEdit1.Edit)
    LabeledEdit1KeyPress(key);
  else if (watched == LabeledEdit2.Edit)
    LabeledEdit2KeyPress(key);
  return key == 0;  // a swallowed character never reaches the edit
}

int TfrmOptions::ContentWidth(int clientHeight) const {
  int width = 0;
  for (const QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4, GroupBox5, GroupBox6, GroupBox7})
    width = std::max(width, box->geometry().right() + 1);
  return clientHeight < Scroll->RequiredHeight() ? width + quelmar::PanelScroll::MinBarWidth : width;
}

void TfrmOptions::FormResize() {
  // The about button keeps to the bottom edge and spans the width, with
  // the margins of the layout.
  Button4->setGeometry(Button4->x(), height() - Button4->height() - 8, width() - 16, Button4->height());
}

void TfrmOptions::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}
