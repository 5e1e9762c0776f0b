// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace owc {

// Relative luminance of a colour in the control's encoding (red in the low byte), 0 to 1.
double Luminance(int32_t rgb);

// How far apart two colours stand for the eye: (lighter + 0.05) / (darker + 0.05), from 1
// (the same) to 21 (black on white). Body text wants 4.5 or more.
double ContrastRatio(int32_t first, int32_t second);

// Black or white, whichever reads better on the background.
int32_t TextColorOn(int32_t background);

}  // namespace owc
