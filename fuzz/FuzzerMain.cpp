// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer entry of one target; FUZZ_FUNCTION names which (see CMakeLists.txt).
#include "FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FUZZ_FUNCTION(data, size);
    return 0;
}
