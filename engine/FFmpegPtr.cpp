/*
 * Turns FFmpeg error codes into text through a zeroed local buffer.
 */
#include "FFmpegPtr.h"

extern "C" {
#include <libavutil/error.h>
}

namespace ffmpeg {

std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

} // namespace ffmpeg
