// The program's own start-up (its entry, unchanged), reporting when its
// first frame is on the screen.
#include "FirstFrame.h"
#include "app/Application.h"
#include "app/HeapReuse.h"
#include "app/Platform.h"
#include "app/ProgramWindows.h"
#include "view/Unit1.h"

int main(int argc, char** argv) {
  quelmar::KeepFreedHeapForReuse();
  if (!quelmar::PreparePlatform()) return 1;
  quelmar::Application app(argc, argv);
  quelmar::PlatformReady();
  quelmar::ProgramWindows windows;
  QObject::connect(Form1, &TForm1::Presented, [] { quelmar::bench::ReportFirstFrameOnScreen(*Form1); });
  Form1->show();
  app.exec();
  return 0;
}
