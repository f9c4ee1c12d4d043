#pragma once
// The about window: version, developer, date, contact lines and a picture.
#include <QWidget>

class TfrmAbout : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
};

extern TfrmAbout* frmAbout;
