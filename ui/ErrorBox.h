#pragma once
// The program's one error path: what an event handler throws ends that
// handler and is shown in an error box over the window that owns the box;
// the event loop goes on.
#include <QString>
#include <exception>

class QWindow;

namespace quelmar {

// The application title: the caption of error boxes.
inline constexpr char ApplicationTitle[] = "Quelmar";

// The message an error carries: the whole of a TextError's, what() of any
// other.
QString ErrorMessage(const std::exception& error);

// The error box's text: the message with a full stop appended, unless it is
// empty or its last character already sorts at or below '.'; a NUL
// character shows as the mark for it, U+2400.
QString ErrorBoxText(const QString& message);

// Releases any mouse grab and shows an application-modal error box with the
// title as caption over owner (which may be null); returns when the user has
// closed it.
void ShowErrorBox(const QString& message, QWindow* owner);

// Wraps a handler that a signal calls. Qt's signal delivery is not built to
// let exceptions through, so what the handler throws ends it here and is
// shown over owner, as an exception that reaches the event loop is.
template <typename Handler>
auto Guarded(QWindow* owner, Handler handler) {
  return [owner, handler] {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowErrorBox(ErrorMessage(error), owner);
    }
  };
}

}  // namespace quelmar
