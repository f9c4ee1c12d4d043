// Quelmar: electrons in the electrostatic field of a small electrode
// arrangement, drawn in 3-D.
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
  Form1->show();  // arranges the panel and the view
  app.exec();
  return 0;
}
