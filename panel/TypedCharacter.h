#pragma once
// The character that a key press types into a one-line edit, as the window
// system's character message would carry it, or nothing for keys that only
// edit or move (arrows, Home, End, Delete), for Tab, and for bare modifiers.
#include <optional>

class QKeyEvent;

namespace quelmar {

std::optional<char32_t> TypedCharacter(const QKeyEvent& event);

}  // namespace quelmar
