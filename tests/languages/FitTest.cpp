// Every caption of the panel and the about window, in every language the
// program has, measured with its control's font on this screen: none may be
// cut. The ctest entries run this at 96 and 120 ppi and at scales 1.5 and 2.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTranslator>

#include "app/Translations.h"
#include "model/ElectronsListClass.h"
#include "panel/GroupBox.h"
#include "tests/support/GuiTest.h"
#include "ui/DesignScale.h"

namespace {
// The room a caption leaves in its control, in pixels; negative: cut.
struct Slack {
  int Width;
  int Height;
};

Slack CheckBoxSlack(const QCheckBox& check) {
  QStyleOptionButton option;
  option.initFrom(&check);
  option.text = check.text();
  const QRect room = check.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &check);
  const QFontMetrics metrics = check.fontMetrics();
  return {room.width() - metrics.horizontalAdvance(check.text()), room.height() - metrics.height()};
}

Slack ButtonSlack(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QFontMetrics metrics = button.fontMetrics();
  return {room.width() - metrics.horizontalAdvance(button.text()), room.height() - metrics.height()};
}

// A group box caption interrupts the frame's top line; the line must show
// on both sides of it, as far on the right as the caption is indented.
Slack GroupBoxSlack(const TGroupBox& box) {
  const QRect caption = box.CaptionRect();
  return {box.width() - caption.left() - caption.right(), box.height() - caption.height()};
}

Slack LabelSlack(const QLabel& label, int right) {
  const QFontMetrics metrics = label.fontMetrics();
  return {right - label.x() - metrics.horizontalAdvance(label.text()), label.height() - metrics.height()};
}
}  // namespace

class FitTest : public QObject {
  Q_OBJECT

 private slots:
  void captionsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("source") << QString();
    // Every translation that the program carries.
    const QStringList files =
        QDir(QString::fromLatin1(quelmar::TranslationsFolder)).entryList({QStringLiteral("quelmar_*.qm")});
    QVERIFY(files.size() >= 5);
    for (QString file : files) {
      const QString language = file.remove(QStringLiteral("quelmar_")).remove(QStringLiteral(".qm"));
      QTest::newRow(qPrintable(language)) << language;
    }
  }
  void captionsFit() {
    QFETCH(QString, language);
    QTranslator translator;
    if (!language.isEmpty()) {
      QVERIFY(translator.load(QStringLiteral("quelmar_") + language,
                              QString::fromLatin1(quelmar::TranslationsFolder)));
      QCoreApplication::installTranslator(&translator);
    }
    quelmar::ElectronsList simulation;
    bool running = false;
    TfrmOptions panel(simulation, running, nullptr);
    TfrmAbout about;
    // As arranged on the screen: the about button spans the strip.
    panel.setGeometry(0, 0, 200, 768);
    panel.show();
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel) && QTest::qWaitForWindowExposed(&about));

    QStringList cut;
    int tightest = 1 << 20;
    QString tightestName;
    const auto check = [&](const QString& name, const QString& text, Slack slack) {
      if (slack.Width < tightest) tightest = slack.Width, tightestName = name;
      if (slack.Width < 0 || slack.Height < 0)
        cut << QStringLiteral("%1 \"%2\": %3 px wide, %4 px high to spare")
                   .arg(name, text)
                   .arg(slack.Width)
                   .arg(slack.Height);
    };
    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
      check(box->objectName(), box->text(), CheckBoxSlack(*box));
    for (QPushButton* button : panel.findChildren<QPushButton*>())
      check(button->objectName(), button->text(), ButtonSlack(*button));
    for (TGroupBox* box : panel.findChildren<TGroupBox*>())
      check(box->objectName(), box->title(), GroupBoxSlack(*box));
    // The widest distance caption.
    panel.TrackBar1->setValue(100);
    check(QStringLiteral("GroupBox3 at 100"), panel.GroupBox3->title(),
          GroupBoxSlack(*static_cast<TGroupBox*>(panel.GroupBox3)));
    for (const TLabeledEdit& edit : {panel.LabeledEdit1, panel.LabeledEdit2})
      check(edit.EditLabel->objectName(), edit.EditLabel->text(),
            LabelSlack(*edit.EditLabel, edit.EditLabel->geometry().right() + 1));
    // The about window's labels size themselves; they must end before its
    // picture, with a pixel between.
    const int pictureLeft = about.Image2->x() - 1;
    for (QLabel* label : {about.Label1, about.Label2, about.Label3, about.Label4, about.Label5})
      check(QStringLiteral("about ") + label->objectName(), label->text(), LabelSlack(*label, pictureLeft));
    check(QStringLiteral("about Button1"), about.Button1->text(), ButtonSlack(*about.Button1));

    if (!language.isEmpty()) QCoreApplication::removeTranslator(&translator);
    qInfo("%s at %d ppi, pixel ratio %.1f: tightest %s, %d px to spare",
          qPrintable(language.isEmpty() ? QStringLiteral("source") : language),
          quelmar::ScreenPixelsPerInch(), panel.devicePixelRatioF(), qPrintable(tightestName), tightest);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
  }
};

QUELMAR_GUI_TEST_MAIN(FitTest)
#include "FitTest.moc"
