#pragma once
// The main window: the OpenGL view of the apparatus, the 50 ms frame and the
// camera input. (Contract for the panel: Running, Simulation and the camera
// state are public; the rest of the class is the view's own.)
#include <memory>

#include "ElectronsListClass.h"

class TForm1;  // defined by the view (a window that presents its own GL back buffer)

// Members the rest of the program relies on:
//   bool Running;                                         // frames run the simulation layer
//   std::unique_ptr<quelmar::ElectronsList> Simulation;   // owned, created first in FormCreate
//   double Angle, PanX, PanY; bool RotateDrag, PanDrag; int LastX, LastY;  // camera state
extern TForm1* Form1;
