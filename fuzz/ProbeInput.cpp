// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzInputs.h"
#include "MediaInput.h"

#include "AVConvert.h"
#include "FileInfoFormat.h"
#include "TimeText.h"

using namespace fuzzing;

// The probe as Add and File Information use it: the codes, then every field as text.
void fuzzProbe(const std::uint8_t* data, std::size_t size) {
    MediaInput input;
    if (!readMediaInput(data, size, input))
        return;
    // The name differs only in its extension, which comes from the input's first byte. The clip
    // and output choices are parsed too but play no part in a probe.
    const std::string path = writeScratchFile("input" + input.extension, input.file).string();
    {
        // The inner block ends the engine's life before the scratch folder is cleared, so its
        // destructor runs while the input file still exists.
        AVConvert engine;
        engine.probePath = path;
        const int result = engine.probe();
        // Damaged media may fail with one of these codes; a result outside the list aborts the
        // run.
        check(result == kProbeOk || result == kProbeCannotOpen || result == kProbeNoStreamInfo ||
                  result == kProbeNoVideoDecoder || result == kProbeVideoDecoderFailed,
              "the probe returns one of its codes");
        if (result == kProbeOk) {
            const MediaInfo& info = engine.mediaInfo;
            const std::string length = timeTextFromSeconds(info.durationSeconds);
            const FileInfoShown shown =
                formatFileInfo(makeFileInfoTexts(path, length, probedMediaOf(info)));
            check(!shown.fileName.empty(), "the file information names the file");
        }
    }
    clearScratchFolder();
}
