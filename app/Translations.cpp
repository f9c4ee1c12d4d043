#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quelmar {

namespace {
// gettext's rule, which users of LANGUAGE know and Qt does not apply:
// LANGUAGE counts only where the messages locale is not C or POSIX, so that
// LC_ALL=C gives the texts as written whatever LANGUAGE says.
bool LanguageListIgnored() {
  if (qEnvironmentVariableIsEmpty("LANGUAGE")) return false;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray value = qgetenv(name);
    if (!value.isEmpty()) return value == "C" || value == "POSIX" || value.startsWith("C.");
  }
  return true;
}
}  // namespace

void LoadTranslations(QCoreApplication& app) {
  if (LanguageListIgnored()) return;
  // Tries each of the user's interface languages in turn, each also without
  // its country (fr-CA finds quelmar_fr); "C" finds none.
  auto* own = new QTranslator(&app);
  if (!own->load(QLocale::system(), QStringLiteral("quelmar"), QStringLiteral("_"),
                 QString::fromLatin1(TranslationsFolder))) {
    delete own;
    return;
  }
  app.installTranslator(own);

  // Qt's texts in the language that was found, where Qt has them.
  auto* qt = new QTranslator(&app);
  if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qt);
  else
    delete qt;
}

}  // namespace quelmar
