#pragma once
// Whether the view can draw at all: a context that could be created and made
// current on the window, with a depth buffer. Where it cannot (no driver, no
// GL integration in the window system) the program still runs; the view
// stays empty and the user is told once why.
#include <QtGlobal>

class QOpenGLContext;
class QWindow;

namespace quelmar {

// The message of the one error box shown where OpenGL is not to be had.
// Translated where it is shown, in the main window's context.
//: Error box text where OpenGL cannot be had: the view stays empty, the
//: panel still works. The box adds a full stop at the end.
inline constexpr char NoOpenGLMessage[] =
    QT_TRANSLATE_NOOP("TForm1", "OpenGL недоступен: окно модели не может быть нарисовано");

// Creates the context for the window and makes it current; true when both
// worked and the surface has a depth buffer.
bool CreateUsableContext(QOpenGLContext& context, QWindow& window);

}  // namespace quelmar
