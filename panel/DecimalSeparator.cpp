/*
 * Formats 0.1 anew on each call; text under two characters yields a dot.
 */
#include "panel/DecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace quelmar {

QChar DecimalSeparator() {
  const QString tenth = QLocale().toString(0.1);
  return tenth.size() >= 2 ? tenth.at(1) : QChar(u'.');
}

}  // namespace quelmar
