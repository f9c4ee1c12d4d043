#pragma once
// The screen at start-up and each time the main window is shown again: the
// panel as a strip on the left, the view on the rest, the about window
// hidden; and the about window centred each time it is asked for. Bounds are
// outer frames, title bar and border included, inside the primary screen's
// work area.
class TForm1;
class TfrmAbout;
class TfrmOptions;

namespace quelmar {

void ArrangeWindows(TForm1& view, TfrmOptions& panel, TfrmAbout& about);

// Arranges the screen each time the main window becomes visible: when it is
// shown, and when it is restored from minimised (which brings a closed
// panel back). A view maximised or full screen keeps its state.
void ArrangeWhenShown(TForm1& view, TfrmOptions& panel, TfrmAbout& about);

// Centres the about window's outer frame in the work area, never off its top
// or left edge. A frame the window manager does not tell in advance is taken
// to be the panel's, a tool window too.
void CentreAbout(TfrmAbout& about, const TfrmOptions& panel);

}  // namespace quelmar
