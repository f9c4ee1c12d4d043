#pragma once
// The screen at start-up and each time the main window is shown again: the
// panel as a strip on the left, the view on the rest, the about window
// hidden.
class QRect;
class QWidget;
class QWindow;
class TForm1;
class TfrmAbout;
class TfrmOptions;

namespace quelmar {

void ArrangeWindows(TForm1& view, TfrmOptions& panel, TfrmAbout& about);

// Moves and sizes a window so that its outer bounds, frame included, are r.
void SetOuterBounds(QWindow& window, const QRect& r);
void SetOuterBounds(QWidget& window, const QRect& r);

}  // namespace quelmar
