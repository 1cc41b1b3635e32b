#pragma once
// The program's own pictures, compiled in as Qt resources.

namespace corvane {

inline constexpr const char* TopRightPictureResource = ":/pictures/top-right.png";
inline constexpr const char* FiveElementPictureResource = ":/pictures/five-elements.png";
inline constexpr const char* ResultRowIconResource = ":/pictures/row-icon.png";
inline constexpr const char* WindowIconResource = ":/pictures/window-icon.png";
// 210 x 100: what the evaluation window's prefix, body and suffix boxes take.
inline constexpr const char* PrefixHintResource = ":/pictures/hint-prefix.png";
inline constexpr const char* BodyHintResource = ":/pictures/hint-body.png";
inline constexpr const char* SuffixHintResource = ":/pictures/hint-suffix.png";
inline constexpr const char* DocumentsBannerResource = ":/pictures/documents-banner.png";

// The pictures live in a static library: their registration must be pulled in
// by hand before the first use. Calling it again does no harm.
void registerPictures();

}  // namespace corvane
