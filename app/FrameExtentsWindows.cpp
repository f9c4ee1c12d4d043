#include "app/FrameExtents.h"

// Windows draws the frames itself and Qt learns their size when the window
// is created natively, so there is no window manager to ask and nothing
// published beside Qt's own figures; the arrangement places the windows
// again once their frames are known.

namespace quelmar {

std::optional<QMargins> AskFrameExtents(QWindow&) { return std::nullopt; }

}  // namespace quelmar
