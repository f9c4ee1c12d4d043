#pragma once
// Message boxes that belong to a top-level window which is not a widget
// (the OpenGL view): the window becomes the box's transient parent, so the
// window system keeps the box above it.
class QMessageBox;
class QWindow;

namespace quelmar {

// Runs the box modally over owner (which may be null) and returns its result.
int ExecOwnedBox(QMessageBox& box, QWindow* owner);

}  // namespace quelmar
