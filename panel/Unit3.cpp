#include "panel/Unit3.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "ui/DesignScale.h"

TfrmAbout* frmAbout = nullptr;

namespace {
// Laid out at 96 pixels per inch in a font whose line of text is 13 pixels high.
constexpr quelmar::DesignDensity AboutDesign{96, 11, 13};
constexpr int DesignClientWidth = 256, DesignClientHeight = 162;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  return label;
}
}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("О программе"));

  Label2 = NewLabel(this, "Label2", QStringLiteral("Версия: " QUELMAR_VERSION_SHORT), 8, 16);
  Label1 = NewLabel(this, "Label1", QStringLiteral("Разработчик: Dorvaine"), 8, 32);
  Label3 = NewLabel(this, "Label3", QStringLiteral("Дата создания: Сентябрь 2004"), 8, 48);
  Label4 = NewLabel(this, "Label4", QStringLiteral("e-mail: dorvaine@example.org"), 8, 64);
  Label5 = NewLabel(this, "Label5", QStringLiteral("web: www.example.org/quelmar"), 8, 80);

  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(QPixmap(QStringLiteral(":/about.png")));
  Image2->setGeometry(176, 8, 70, 91);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  Button1->setGeometry(67, 128, 121, 25);
  connect(Button1, &QPushButton::clicked, this, &TfrmAbout::Button1Click);

  const quelmar::ScaleRatio ratio = quelmar::ScaleToScreen(*this, AboutDesign);
  // Labels fit themselves to their text in the window's final font.
  for (QLabel* label : {Label1, Label2, Label3, Label4, Label5}) label->adjustSize();

  // Unlike the panel, the about window's client area follows the scaling.
  setFixedSize(quelmar::MulDiv(DesignClientWidth, ratio.M, ratio.D),
               quelmar::MulDiv(DesignClientHeight, ratio.M, ratio.D));
  move(266, 177);
}

void TfrmAbout::Button1Click() {
  // Closing only hides the window; the about button shows it again.
  close();
}
