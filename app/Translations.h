#pragma once
// The user's language: the program's translation for the first of the
// user's interface languages that it has, and Qt's own for the same
// language (the standard buttons of message boxes). Under the C or POSIX
// locale, and for a language it has no translation for, the texts stay as
// they are written in the sources.
class QCoreApplication;

namespace quelmar {

// Where the program's translations are: quelmar_LANGUAGE.qm, built into the
// program's resources.
inline constexpr char TranslationsFolder[] = ":/i18n";

// Installs the translations for the user's languages on app, which keeps
// them for its lifetime.
void LoadTranslations(QCoreApplication& app);

}  // namespace quelmar
