#include "app/AppIcon.h"

#include <QString>

namespace quelmar {

QIcon AppIcon() {
  // The icon's PNG sizes, rendered from resources/icons/quelmar.svg.
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/quelmar-%1.png").arg(size));
  return icon;
}

}  // namespace quelmar
