#include "panel/TypedCharacter.h"

#include <QKeyEvent>

namespace quelmar {

std::optional<char32_t> TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // moves the focus
    case Qt::Key_Delete:   // edits, types nothing
      return std::nullopt;
    default: break;
  }
  const QList<uint> text = event.text().toUcs4();
  if (text.isEmpty()) return std::nullopt;
  // Ctrl+V comes as the letter or as its control character (22), depending
  // on the platform; the filter swallows both alike.
  return static_cast<char32_t>(text.front());
}

}  // namespace quelmar
