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
  //: Title of the about window.
  setWindowTitle(tr("О программе"));

  //: %1 is the version number, as 1.0.
  Label2 = NewLabel(this, "Label2", tr("Версия: %1").arg(QStringLiteral(QUELMAR_VERSION_SHORT)), 8, 16);
  //: The labels of the about window stand left of its picture and must
  //: end before it.
  Label1 = NewLabel(this, "Label1", tr("Разработчик: Dorvaine"), 8, 32);
  //: When the program was written.
  Label3 = NewLabel(this, "Label3", tr("Дата создания: Сентябрь 2004"), 8, 48);
  //: %1 is the developer's e-mail address.
  Label4 = NewLabel(this, "Label4", tr("e-mail: %1").arg(QStringLiteral("dorvaine@example.org")), 8, 64);
  //: %1 is the developer's web address.
  Label5 = NewLabel(this, "Label5", tr("web: %1").arg(QStringLiteral("www.example.org/quelmar")), 8, 80);

  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(QPixmap(QStringLiteral(":/about.png")));
  Image2->setGeometry(176, 8, 70, 91);

  //: Button: closes the about window.
  Button1 = new QPushButton(tr("OK"), this);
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
