#pragma once
// The program's own pictures, compiled in as Qt resources.

namespace corvane {

inline constexpr const char* TopRightPictureResource = ":/pictures/top-right.png";
inline constexpr const char* FiveElementPictureResource = ":/pictures/five-elements.png";
inline constexpr const char* ResultRowIconResource = ":/pictures/row-icon.png";
inline constexpr const char* WindowIconResource = ":/pictures/window-icon.png";

// The pictures live in a static library: their registration must be pulled in
// by hand before the first use. Calling it again does no harm.
void registerPictures();

}  // namespace corvane
