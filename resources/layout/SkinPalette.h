// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one palette of the skin, built around the task list's pale green.

#include <QColor>

namespace SkinPalette {

// Fixed colours for the surfaces, text, icons and controls of the skin, held as compile-time
// constants with no state. Each is given as red, green and blue from 0 to 255 and is opaque unless
// a fourth value follows. Every Top entry is lighter than the Bottom entry it pairs with, so
// change the two together to keep the shading in one direction.
inline constexpr QColor listGreen{241, 250, 233};
inline constexpr QColor listBorder{168, 186, 166};

inline constexpr QColor titleTop{34, 88, 60};
inline constexpr QColor titleBottom{20, 60, 41};
inline constexpr QColor titleEdge{12, 40, 27};
inline constexpr QColor titleText{255, 255, 255};
inline constexpr QColor titleSubText{168, 212, 180};

inline constexpr QColor baseTop{231, 237, 227};
inline constexpr QColor baseBottom{219, 227, 215};

inline constexpr QColor panelFill{205, 214, 202};
inline constexpr QColor panelBorder{156, 171, 154};
inline constexpr QColor panelInnerEdge{239, 244, 237};

inline constexpr QColor text{36, 52, 42};
inline constexpr QColor softText{88, 112, 92};

inline constexpr QColor ink{30, 96, 62}; // icons on light faces
inline constexpr QColor inkHover{22, 122, 72};
inline constexpr QColor deep{40, 116, 76}; // filled round buttons
inline constexpr QColor deepDark{24, 80, 52};

inline constexpr QColor faceTop{251, 253, 249};
inline constexpr QColor faceBottom{226, 234, 222};
inline constexpr QColor faceBorder{146, 166, 148};
inline constexpr QColor hoverTop{254, 254, 254};
inline constexpr QColor hoverBottom{238, 248, 234};
inline constexpr QColor hoverBorder{58, 140, 92};
// The fourth value is alpha: 46 of 255 covers about 18 percent, and the hover variant keeps the
// same colour at 78, about 31 percent.
inline constexpr QColor shadow{0, 40, 16, 46};
inline constexpr QColor hoverShadow{0, 40, 16, 78};

inline constexpr QColor disabledFace{214, 218, 212};
inline constexpr QColor disabledBorder{184, 189, 182};
inline constexpr QColor disabledInk{158, 164, 157};

inline constexpr QColor accentTop{244, 152, 62};
inline constexpr QColor accentBottom{216, 112, 30};
inline constexpr QColor accentBorder{170, 84, 18};
inline constexpr QColor accentHoverTop{252, 176, 92};
inline constexpr QColor accentHoverBottom{232, 130, 44};

inline constexpr QColor screenTop{40, 54, 46};
inline constexpr QColor screenBottom{22, 30, 26};
inline constexpr QColor screenGlyph{74, 102, 84};

inline constexpr QColor trackFill{168, 180, 166};
inline constexpr QColor trackShade{112, 128, 112};
inline constexpr QColor trackLight{238, 243, 236};

// Pure magenta, itself fully opaque. No other entry has this value, and a new colour should not
// take it, or the key would no longer be distinct.
inline constexpr QColor transparentKey{255, 0, 255};

} // namespace SkinPalette
