#pragma once
// The about window: version, developer, date, contact lines and a picture.
#include <QWidget>

class QLabel;
class QPushButton;

class TfrmAbout : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QLabel* Image2;  // the 70 x 91 picture
  QPushButton* Button1;

  void Button1Click();
};

extern TfrmAbout* frmAbout;
