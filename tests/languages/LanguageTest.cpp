// The program started under one user language (the ctest entry sets the
// locale variables): every window title, caption and box against the table
// of what that language shows, and the decimal separator of the locale.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <map>

#include "panel/DecimalSeparator.h"
#include "tests/support/GuiTest.h"
#include "view/OpenGLCheck.h"

namespace {
// What the user sees, by language: the texts as written in the sources
// (also what Russian shows, apart from the error box's text) and the four
// translations. The French texts have a narrow no-break space before the colon and
// the exclamation mark and inside the guillemets.
struct Row {
  const char* Key;
  const char* Source;
  const char* En;
  const char* De;
  const char* Fr;
  const char* Es;
};
const Row Table[] = {
    {"Form1", "Моделирование движения Quelmar - Designed by Dorvaine",
     "Quelmar Motion Simulation - Designed by Dorvaine", "Quelmar-Bewegungssimulation - Designed by Dorvaine",
     "Simulation du mouvement Quelmar - Designed by Dorvaine",
     "Simulación del movimiento Quelmar - Designed by Dorvaine"},
    {"frmOptions", "Настройки", "Settings", "Einstellungen", "Réglages", "Ajustes"},
    {"frmAbout", "О программе", "About", "Über das Programm", "À propos", "Acerca de"},
    {"GroupBox1", " Плоскости ", " Planes ", " Ebenen ", " Plans ", " Planos "},
    {"CheckBox1", "XY", "XY", "XY", "XY", "XY"},
    {"CheckBox2", "YZ", "YZ", "YZ", "YZ", "YZ"},
    {"CheckBox3", "XZ", "XZ", "XZ", "XZ", "XZ"},
    {"GroupBox2", " Оси ", " Axes ", " Achsen ", " Axes ", " Ejes "},
    {"CheckBox4", "X", "X", "X", "X", "X"},
    {"CheckBox5", "Y", "Y", "Y", "Y", "Y"},
    {"CheckBox6", "Z", "Z", "Z", "Z", "Z"},
    {"GroupBox7", "Поле", "Field", "Feld", "Champ", "Campo"},
    {"CheckBox8", "Отображать потенциалы", "Show potentials", "Potentiale anzeigen",
     "Afficher les potentiels", "Mostrar potenciales"},
    {"GroupBox3", " Дистанция: 50 ", " Distance: 50 ", " Abstand: 50 ", " Distance\u202f: 50 ",
     " Distancia: 50 "},
    {"distance 0", " Дистанция: 0 ", " Distance: 0 ", " Abstand: 0 ", " Distance\u202f: 0 ",
     " Distancia: 0 "},
    {"GroupBox4", " Вычисления ", " Computation ", " Berechnung ", " Calcul ", " Cálculo "},
    {"Button1", "Пуск!", "Start!", "Start!", "Démarrer\u202f!", "¡Iniciar!"},
    {"Button2", "Пауза", "Pause", "Pause", "Pause", "Pausa"},
    {"Button3", "Стоп", "Stop", "Stopp", "Arrêt", "Detener"},
    {"GroupBox5", " Напряжение ", " Voltage ", " Spannung ", " Tension ", " Tensión "},
    {"LabeledEdit1Label", "На катоде", "Cathode", "Kathode", "Cathode", "Cátodo"},
    {"LabeledEdit2Label", "На аноде", "Anode", "Anode", "Anode", "Ánodo"},
    {"GroupBox6", " Вращение ", " Rotation ", " Drehung ", " Rotation ", " Rotación "},
    {"CheckBox7", "Вращать", "Rotate", "Drehen", "Tourner", "Girar"},
    {"Button4", "О программе", "About", "Über", "À propos", "Acerca de"},
    {"Label2", "Версия: 1.0", "Version: 1.0", "Version: 1.0", "Version\u202f: 1.0", "Versión: 1.0"},
    {"Label1", "Разработчик: Dorvaine", "Developer: Dorvaine", "Entwickler: Dorvaine",
     "Développeur\u202f: Dorvaine", "Desarrollador: Dorvaine"},
    {"Label3", "Дата создания: Сентябрь 2004", "Created: September 2004", "Erstellt: September 2004",
     "Création\u202f: septembre 2004", "Creado: septiembre de 2004"},
    {"Label4", "e-mail: dorvaine@example.org", "E-mail: dorvaine@example.org", "E-Mail: dorvaine@example.org",
     "Mél.\u202f: dorvaine@example.org", "Correo: dorvaine@example.org"},
    {"Label5", "web: www.example.org/quelmar", "Web: www.example.org/quelmar", "Web: www.example.org/quelmar",
     "Site\u202f: www.example.org/quelmar", "Web: www.example.org/quelmar"},
    {"about OK", "OK", "OK", "OK", "OK", "Aceptar"},
    {"F1 caption", "О программе", "About", "Über das Programm", "À propos", "Acerca de"},
    {"F1 text", "Разработчик: Dorvaine\nДата создания: Сентябрь 2004",
     "Developer: Dorvaine\nCreated: September 2004", "Entwickler: Dorvaine\nErstellt: September 2004",
     "Développeur\u202f: Dorvaine\nCréation\u202f: septembre 2004",
     "Desarrollador: Dorvaine\nCreado: septiembre de 2004"},
    // The error box for a cathode of "1a", with the full stop the box adds,
    // and its button, which is Qt's own text.
    {"error", "'1a' is not a valid floating point value.", "'1a' is not a valid floating point value.",
     "„1a“ ist keine gültige Gleitkommazahl.",
     "«\u202f1a\u202f» n’est pas un nombre à virgule flottante valide.",
     "«1a» no es un número de coma flotante válido."},
    {"error OK", "OK", "OK", "OK", "OK", "Aceptar"},
    {"no OpenGL", "OpenGL недоступен: окно модели не может быть нарисовано.",
     "OpenGL is not available: the model window cannot be drawn.",
     "OpenGL ist nicht verfügbar: Das Modellfenster kann nicht gezeichnet werden.",
     "OpenGL n’est pas disponible\u202f: la fenêtre du modèle ne peut pas être dessinée.",
     "OpenGL no está disponible: no se puede dibujar la ventana del modelo."},
};
// Russian: the sources' texts, and the conversion error in Russian too.
const std::map<QString, const char*> RussianOwn = {
    {QStringLiteral("error"), "«1a» не является допустимым числом с плавающей точкой."}};

// The language this run is to show: source, ru, en, de, fr or es.
QString Expected() { return qEnvironmentVariable("QUELMAR_EXPECT_LANGUAGE"); }

QString Want(const QString& key) {
  for (const Row& row : Table) {
    if (key != QLatin1String(row.Key)) continue;
    const QString language = Expected();
    const char* text = language == u"en"   ? row.En
                       : language == u"de" ? row.De
                       : language == u"fr" ? row.Fr
                       : language == u"es" ? row.Es
                                           : row.Source;
    if (language == u"ru" && RussianOwn.count(key)) text = RussianOwn.at(key);
    return QString::fromUtf8(text);
  }
  qFatal("no row %s", qPrintable(key));
}

// The text a control of the panel or the about window shows.
QString Shown(QWidget& window, const QString& name) {
  auto* widget = window.findChild<QWidget*>(name);
  if (!widget) return QStringLiteral("(no %1)").arg(name);
  if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return QStringLiteral("(%1 shows no text)").arg(name);
}

// Records the text of the OK button of the box that is open.
QString OkText() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString();
}
}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT
  std::unique_ptr<quelmar::ProgramWindows> windows;
  guitest::SeenBox noOpenGL;

 private slots:
  void initTestCase() {
    QVERIFY2(!Expected().isEmpty(), "QUELMAR_EXPECT_LANGUAGE names the language to expect");
    // Run without OpenGL, the program's first box says so.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none") guitest::WatchNextBox(noOpenGL);
    windows = guitest::StartProgram();
  }
  void cleanupTestCase() { windows.reset(); }

  void windowsAndControls() {
    QCOMPARE(Form1->title(), Want(QStringLiteral("Form1")));
    QCOMPARE(frmOptions->windowTitle(), Want(QStringLiteral("frmOptions")));
    QCOMPARE(frmAbout->windowTitle(), Want(QStringLiteral("frmAbout")));
    for (const char* name :
         {"GroupBox1", "CheckBox1", "CheckBox2", "CheckBox3", "GroupBox2",         "CheckBox4",
          "CheckBox5", "CheckBox6", "GroupBox7", "CheckBox8", "GroupBox3",         "GroupBox4",
          "Button1",   "Button2",   "Button3",   "GroupBox5", "LabeledEdit1Label", "LabeledEdit2Label",
          "GroupBox6", "CheckBox7", "Button4"})
      QCOMPARE(Shown(*frmOptions, QLatin1String(name)), Want(QLatin1String(name)));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"})
      QCOMPARE(Shown(*frmAbout, QLatin1String(name)), Want(QLatin1String(name)));
    QCOMPARE(frmAbout->Button1->text(), Want(QStringLiteral("about OK")));
  }

  void distanceCaption() {
    frmOptions->TrackBar1->setValue(0);
    QCOMPARE(frmOptions->GroupBox3->title(), Want(QStringLiteral("distance 0")));
    frmOptions->TrackBar1->setValue(50);
    QCOMPARE(frmOptions->GroupBox3->title(), Want(QStringLiteral("GroupBox3")));
  }

  void badVoltageBox() {
    guitest::Cathode().setText(QStringLiteral("1a"));
    guitest::SeenBox seen;
    QString ok;
    guitest::WatchNextBox(seen, [&ok] { ok = OkText(); });
    QTest::mouseClick(frmOptions->Button1, Qt::LeftButton);
    QTRY_VERIFY(seen.Seen);
    QCOMPARE(seen.Title, QStringLiteral("Quelmar"));
    QCOMPARE(seen.Text, Want(QStringLiteral("error")));
    QCOMPARE(ok, Want(QStringLiteral("error OK")));
    guitest::Cathode().setText(QStringLiteral("-1"));
  }

  void helpKeyBox() {
    guitest::SeenBox seen;
    guitest::WatchNextBox(seen);
    Form1->FormKeyDown(Qt::Key_F1);
    QVERIFY(seen.Seen);
    QCOMPARE(seen.Title, Want(QStringLiteral("F1 caption")));
    QCOMPARE(seen.Text, Want(QStringLiteral("F1 text")));
  }

  void noOpenGLBox() {
    if (Form1->GLAvailable) QSKIP("OpenGL is there; the no-OpenGL run checks this box");
    QTRY_VERIFY(noOpenGL.Seen);
    QCOMPARE(noOpenGL.Text, Want(QStringLiteral("no OpenGL")));
  }

  // Numbers follow LC_NUMERIC, whatever language the texts are in.
  void decimalSeparator() {
    const QString want = qEnvironmentVariable("QUELMAR_EXPECT_SEPARATOR");
    QCOMPARE(want.size(), 1);
    QCOMPARE(quelmar::DecimalSeparator(), want.at(0));
  }
};

QUELMAR_GUI_TEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
