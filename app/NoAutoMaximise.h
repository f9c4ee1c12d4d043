#pragma once
// Some window managers (mutter, metacity) maximise a window on its first map
// when it nearly fills the work area, as the arranged main window does. A
// window that offers no maximise function is left as it is; so the window
// maps without one and gets it back once it is on screen, for the user.
class QWindow;

namespace quelmar {

// Call before the window is mapped; does nothing while it is on screen.
void MapWithoutAutoMaximise(QWindow& window);

}  // namespace quelmar
