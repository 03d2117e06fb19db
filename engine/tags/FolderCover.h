// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cover picture a music folder holds beside its files (cover.jpg, Folder.png, ...), for
// the outputs of sources that carry no picture of their own.

#include "CoverPicture.h"
#include "CoverRules.h"

#include <optional>
#include <string>
#include <vector>

// The picture of the folder `sourcePath` lies in: the first of cover.*, folder.* and
// front.* whose extension is jpg, jpeg or png (names in any case; jpg before png where one
// name has both) that holds a JPEG or PNG picture, as the front cover.
std::optional<CoverPicture> folderCoverPicture(const std::string& sourcePath);

// The pictures an output of the open `input`, read from `sourcePath`, carries: the input's
// own; where it has none and `covers` take the folder's, its folder's cover; each scaled down
// to the largest size `covers` name.
std::vector<CoverPicture> picturesForOutput(const AVFormatContext* input,
                                            const std::string& sourcePath,
                                            const CoverRules& covers);
