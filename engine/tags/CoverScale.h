// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Covers made smaller for players and car stereos that refuse big pictures.

#include "CoverPicture.h"

// `picture` with its longer side no larger than `largest` pixels: a larger JPEG or PNG is
// decoded, scaled down keeping its shape and encoded again in its own format. Any other
// picture, one that does not decode, or any picture for `largest` <= 0 stays as it is.
CoverPicture scaledCover(CoverPicture picture, int largest);
