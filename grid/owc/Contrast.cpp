// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Contrast.h"

#include <algorithm>
#include <cmath>

#include "grid/owc/Style.h"

namespace owc {

namespace {

// One channel of 0 to 255 as linear light.
double Linear(int32_t channel) {
    // Masks to the low byte so callers can pass a shifted colour. The sRGB curve then turns
    // channel 128 into about 0.22 of linear light.
    double c = (channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// Red sits in the low byte, green in the next and blue above that. The weights sum to 1, so white
// gives 1 and black 0.
double Luminance(int32_t rgb) {
    return 0.2126 * Linear(rgb) + 0.7152 * Linear(rgb >> 8) + 0.0722 * Linear(rgb >> 16);
}

double ContrastRatio(int32_t first, int32_t second) {
    double a = Luminance(first), b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int32_t TextColorOn(int32_t background) {
    const int32_t black = Rgb(0, 0, 0), white = Rgb(255, 255, 255);
    // Ties go to black. For mid grey (128,128,128), luminance about 0.216 gives 5.3 against black
    // and 4.0 against white, so black wins.
    return ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
}

}  // namespace owc
