#pragma once
// The view's initial state, written once: where the camera stands before
// any input, and the glow that every lit face has of its own.

namespace quelmar {

struct CameraPose {
  double Angle;  // degrees about the vertical axis
  double PanX, PanY;
};

// Turned 30 degrees to the left, centred, the apparatus shifted 5 down.
inline constexpr CameraPose InitialCamera{-30, 0, -5};

// The material emission, the same in all four components.
inline constexpr float MaterialEmission = 0.1f;

}  // namespace quelmar
