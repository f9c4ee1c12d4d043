#pragma once
// The program's icon, drawn at start-up: the apparatus seen from the front,
// a grey top plate, a blue cathode and a red anode, with a few electrons.
#include <QIcon>

namespace quelmar {

QIcon AppIcon();

}  // namespace quelmar
