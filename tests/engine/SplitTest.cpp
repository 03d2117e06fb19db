// SPDX-License-Identifier: GPL-3.0-or-later
// One long input encoded in chunks on several encoders: the joined output is checked
// against the source and against the one-encoder output by decoding it.
#include "ChunkSamples.h"
#include "EngineRun.h"
#include "FFmpegPtr.h"
#include "MediaFixture.h"
#include "Mp3Frames.h"
#include "SplitPlan.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using fixture::Decoded;

namespace {

constexpr int kRate = 44100;
constexpr int kFrame = 1152;

// A target split into chunks, with what the seam measure needs to know of its frames:
// their length and how far the encoder's output lags its input (the decoder drops it).
struct SplitFormat {
    const char* name;
    const char* extension;
    Target target;
    int frameSamples;
    int encoderDelay;
    bool vbr = false;
    double seconds = 70; // of the inputs: enough for a seam or two
    // Two encoders never come to the same frames: their noise differs by some dB from one
    // window to the next wherever the second one started, at a seam or far from one.
    bool diverges = false;
};

const SplitFormat kFormats[] = {
    {"Mp3", ".mp3", {AV_CODEC_ID_MP3, 128000, 44100, 2}, 1152, 1105},
    {"Mp3Vbr", ".mp3", {AV_CODEC_ID_MP3, 0, 44100, 2, 2}, 1152, 1105, true},
    {"Flac", ".flac", {AV_CODEC_ID_FLAC, 0, 44100, 2, 5}, 4608, 0},
    {"Flac24", ".flac", {AV_CODEC_ID_FLAC, 0, 44100, 2, 8, 24}, 4608, 0},
    // libopus spends its bits as the sound asks, as VBR does.
    {"Opus", ".opus", {AV_CODEC_ID_OPUS, 128000, 48000, 2}, 960, 312, true},
    // Chunks of over a hundred seconds; the rate control moves bits about as VBR does.
    {"Aac", ".m4a", {AV_CODEC_ID_AAC, 192000, 44100, 2}, 1024, 1024, true, 210, true},
};

struct Encoded {
    std::string path;
    std::uint8_t status = 0;
    Decoded decoded;
};

void PrintTo(const SplitFormat& format, std::ostream* out) {
    *out << format.name;
}

constexpr int kCores = 4;

Encoded convert(const std::string& input, const std::string& output, bool split,
                const Target& target = Target{}) {
    AVConvert engine;
    prepareRun(engine, {{input, output}}, target);
    engine.splitLongFiles = split;
    engine.cores = kCores;
    runAndWait(engine, WorkerKind::Convert);
    Encoded result;
    result.path = engine.outputNames[0];
    result.status = engine.taskStatus[0];
    EXPECT_EQ(engine.taskError[0], 0) << ffmpeg::errorText(engine.taskError[0]);
    result.decoded = fixture::decode(result.path);
    return result;
}

// Everything a command prints on its error stream.
std::string errorsOf(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

// Whether the MD5 in a FLAC file's STREAMINFO is that of the samples it decodes to.
bool flacSumMatches(const std::string& path, int bits) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return false;
    std::string stated;
    const AVCodecParameters* parameters = input->streams[0]->codecpar;
    for (int i = 18; i < 34 && parameters->extradata_size >= 34; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", parameters->extradata[i]);
        stated += hex;
    }
    avformat_close_input(&input);
    // FFmpeg's md5 muxer hashes the PCM packets, which are the bytes the sum is of.
    std::string decoded;
    const std::string pcm = bits > 16 ? "pcm_s24le" : "pcm_s16le";
    const std::string command =
        "ffmpeg -nostdin -v error -i '" + path + "' -c:a " + pcm + " -f md5 - 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, pipe))
            decoded = line;
        pclose(pipe);
    }
    return !stated.empty() && decoded == "MD5=" + stated + "\n";
}

double rms(const std::vector<float>& a, const std::vector<float>& b, std::int64_t from,
           std::int64_t to) {
    double sum = 0;
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>({to, std::int64_t(a.size()), std::int64_t(b.size())});
    for (std::int64_t i = from; i < to; ++i)
        sum += double(a[i] - b[i]) * (a[i] - b[i]);
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double decibels(double ratio) {
    return 20 * std::log10(std::max(ratio, 1e-12));
}

// The worst 50 ms window about the seams: how much more the split output's error against
// the source is there than the one-encoder output's in the same window, and than the
// split output's own error away from every seam (the median window), in dB. Beside them,
// the worst window against one encoder away from every seam, and the error of the ten
// seconds after a seam against one encoder's there (a fresh encoder that has not settled
// makes more noise for seconds).
struct SeamMeasure {
    double againstOne = -100;
    double againstAway = -100;
    double awayAgainstOne = -100;
    double settling = -100;
};

SeamMeasure measureSeams(const SplitFormat& format, const std::vector<float>& source,
                         const std::vector<float>& one, const std::vector<float>& split) {
    const int rate = format.target.sampleRate;
    const int frame = format.frameSamples;
    const double seconds = double(source.size()) / rate;
    const int instances = splitInstances(true, format.target.codec, seconds, 1, kCores);
    EXPECT_GE(instances, 2);
    const SplitLayout layout = splitLayout(format.target.codec, frame, rate, 2, seconds, instances);
    const std::int64_t window = rate / 20;
    const std::int64_t hop = rate / 100;
    std::vector<std::pair<std::int64_t, std::int64_t>> seams; // where a seam may lie
    for (std::int64_t chunk = 1; layout.chunkStart(chunk) * frame < std::int64_t(source.size());
         ++chunk) {
        const std::int64_t first = layout.chunkStart(chunk) * frame - format.encoderDelay;
        seams.push_back({first, first + (layout.seamFrames + 1) * frame});
    }
    EXPECT_GE(seams.size(), 1u);
    std::vector<double> away;
    SeamMeasure measure;
    for (std::int64_t start = 0; start + window <= std::int64_t(source.size()); start += hop) {
        const std::int64_t centre = start + window / 2;
        bool near = false, far = true;
        for (const auto& [from, to] : seams) {
            near = near || (centre >= from && centre <= to);
            far = far && (centre < from - rate / 2 || centre > to + rate / 2);
        }
        const double error = rms(split, source, start, start + window);
        const double againstOne = decibels(error / rms(one, source, start, start + window));
        if (far) {
            away.push_back(error);
            measure.awayAgainstOne = std::max(measure.awayAgainstOne, againstOne);
        }
        if (near)
            measure.againstOne = std::max(measure.againstOne, againstOne);
    }
    std::sort(away.begin(), away.end());
    const double typical = away[away.size() / 2];
    for (const auto& [from, to] : seams)
        for (std::int64_t start = from - window / 2; start <= to - window / 2; start += hop)
            measure.againstAway = std::max(
                measure.againstAway, decibels(rms(split, source, start, start + window) / typical));
    for (const auto& [from, to] : seams)
        measure.settling =
            std::max(measure.settling, decibels(rms(split, source, from, from + 10 * rate) /
                                                rms(one, source, from, from + 10 * rate)));
    return measure;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The Xing/LAME header of an MP3 file and the frames that follow it.
struct Mp3Header {
    bool found = false;
    std::int64_t frames = -1; // the header's frame count (of the frames after it)
    std::int64_t bytes = -1;
    int delay = -1;
    int padding = -1;
    std::int64_t framesFound = 0; // counted in the file
    std::int64_t bytesFound = 0;  // from the header frame on
};

std::uint32_t bigEndian(const std::string& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

Mp3Header readMp3Header(const std::string& path) {
    const std::string data = readAll(path);
    Mp3Header header;
    std::size_t at = 0;
    if (data.compare(0, 3, "ID3") == 0)
        at = 10 + ((data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 | (data[8] & 0x7f) << 7 |
                   (data[9] & 0x7f));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    const auto first = parseMp3Frame(bytes + at, int(data.size() - at));
    if (!first)
        return header;
    std::size_t tag = at + first->mainDataOffset();
    if (data.compare(tag, 4, "Xing") != 0 && data.compare(tag, 4, "Info") != 0)
        return header;
    header.found = true;
    const std::uint32_t flags = bigEndian(data, tag + 4, 4);
    std::size_t field = tag + 8;
    if (flags & 1)
        header.frames = bigEndian(data, field, 4), field += 4;
    if (flags & 2)
        header.bytes = bigEndian(data, field, 4), field += 4;
    if (flags & 4)
        field += 100;
    if (flags & 8)
        field += 4;
    // The LAME extension: nine bytes of encoder name, twelve of other fields, then the
    // delay and the padding in twelve bits each.
    const std::uint32_t gaps = bigEndian(data, field + 21, 3);
    header.delay = int(gaps >> 12);
    header.padding = int(gaps & 0xfff);
    for (std::size_t f = at + first->size; f < data.size();) {
        const auto frame = parseMp3Frame(bytes + f, int(data.size() - f));
        if (!frame)
            break;
        ++header.framesFound;
        f += frame->size;
        header.bytesFound = std::int64_t(f - at);
    }
    return header;
}

// Seeks `path` to `seconds` and decodes a second from there; the time in `whole` (the
// whole file decoded) whose sound that is, or -1 when it is nowhere near.
double seekLanding(const std::string& path, const std::vector<float>& whole, double seconds) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> inputOwner(
        input, [](AVFormatContext* c) { avformat_close_input(&c); });
    avformat_find_stream_info(input, nullptr);
    const AVStream* stream = input->streams[0];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0 ||
        av_seek_frame(input, -1, std::int64_t(seconds * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD) < 0)
        return -1;
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr frame(av_frame_alloc());
    std::vector<float> decoded;
    // The first frames after a seek lack the reservoir bytes before them.
    const std::size_t skipped = 4 * kFrame;
    const std::size_t wanted = skipped + kRate;
    while (decoded.size() < wanted && av_read_frame(input, packet.get()) >= 0) {
        if (avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
                const auto* left = reinterpret_cast<const float*>(frame->extended_data[0]);
                const auto* right = reinterpret_cast<const float*>(frame->extended_data[1]);
                for (int i = 0; i < frame->nb_samples; ++i)
                    decoded.push_back((left[i] + right[i]) / 2);
            }
        av_packet_unref(packet.get());
    }
    if (decoded.size() < wanted)
        return -1;
    // Find a short stretch of it within two seconds of the asked time, then check the rest.
    // The whole decode was mixed to one channel at its own level: the error is taken after
    // the best gain.
    const auto errorAt = [&](std::int64_t start, std::size_t count) {
        double cross = 0, level = 0, own = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double expected = whole[start + i];
            cross += decoded[skipped + i] * expected;
            level += expected * expected;
            own += double(decoded[skipped + i]) * decoded[skipped + i];
        }
        const double gain = cross / std::max(level, 1e-12);
        return std::sqrt(std::max(own - gain * cross, 0.0) / std::max(own, 1e-12));
    };
    const std::int64_t asked = std::int64_t(seconds * kRate) + std::int64_t(skipped);
    std::int64_t best = -1;
    double bestError = 1e9;
    for (std::int64_t start = asked - 2 * kRate; start <= asked + 2 * kRate; ++start) {
        if (start < 0 || start + kRate > std::int64_t(whole.size()))
            continue;
        if (const double error = errorAt(start, 256); error < bestError)
            bestError = error, best = start;
    }
    if (best < 0 || errorAt(best, kRate) > 0.05)
        return -1;
    return double(best - std::int64_t(skipped)) / kRate;
}

// A long tone, and music-like sound: pink noise under a chord with struck notes, whose
// attacks make the encoder lean on its bit reservoir.
std::string longTone(const fixture::TempFolder& folder, int rate = kRate, double seconds = 70) {
    const std::string path = folder.file("tone.wav");
    fixture::runFfmpeg("-f lavfi -i sine=frequency=997:sample_rate=" + std::to_string(rate) +
                       ":duration=" + std::to_string(seconds) +
                       " -af volume=0.5 -ac 2 -c:a pcm_s16le " + path);
    return path;
}

std::string longMusic(const fixture::TempFolder& folder, int rate = kRate, double seconds = 70) {
    const std::string path = folder.file("music.wav");
    const std::string r = std::to_string(rate);
    const std::string d = std::to_string(seconds);
    fixture::runFfmpeg(
        "-f lavfi -i anoisesrc=color=pink:amplitude=0.08:sample_rate=" + r + ":duration=" + d +
        ":seed=7 "
        "-f lavfi -i \"aevalsrc=0.3*sin(2*PI*220*t)*exp(-6*mod(t\\,0.37))"
        "+0.2*sin(2*PI*330*t+sin(2*PI*3*t))+0.15*sin(2*PI*1870*t)*exp(-20*mod(t\\,0.23))"
        "|0.3*sin(2*PI*277*t)*exp(-5*mod(t\\,0.41))+0.2*sin(2*PI*440*t):s=" +
        r + ":d=" + d +
        "\" "
        "-filter_complex \"[0]aformat=channel_layouts=stereo[n];[n][1]amix=inputs=2:"
        "normalize=0\" -c:a pcm_s16le " +
        path);
    return path;
}

} // namespace

// FLAC's reader feeds a few encoders, more at the slow levels, and FLAC does not split
// with fewer than three cores for the task; other codecs keep what splitInstances gives.
TEST(Split, FlacRunsTheEncodersItsReaderFeeds) {
    const struct {
        int codec, level, instances, fed;
    } cases[] = {
        {AV_CODEC_ID_FLAC, 5, 15, 7},  {AV_CODEC_ID_FLAC, -1, 15, 7}, {AV_CODEC_ID_FLAC, 0, 15, 7},
        {AV_CODEC_ID_FLAC, 8, 15, 12}, {AV_CODEC_ID_FLAC, 6, 8, 8},   {AV_CODEC_ID_FLAC, 5, 4, 4},
        {AV_CODEC_ID_FLAC, 5, 3, 3},   {AV_CODEC_ID_FLAC, 5, 2, 1},   {AV_CODEC_ID_FLAC, 8, 2, 1},
        {AV_CODEC_ID_FLAC, 5, 1, 1},   {AV_CODEC_ID_MP3, -1, 15, 15}, {AV_CODEC_ID_MP3, -1, 2, 2},
        {AV_CODEC_ID_OPUS, -1, 9, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodersFed(c.codec, c.level, c.instances), c.fed)
            << avcodec_get_name(AVCodecID(c.codec)) << " level " << c.level << ", " << c.instances
            << " instances";
}

// A chunk's buffer goes back to the pool when its last holder lets go, and comes out
// again empty for the next chunk that fits, so a run makes only as many as it holds at once.
TEST(Split, ChunkBuffersAreReused) {
    ChunkSamplesPool pool(AV_SAMPLE_FMT_S16P, 2);
    ffmpeg::FifoPtr fifo(av_audio_fifo_alloc(AV_SAMPLE_FMT_S16P, 2, 100));
    std::int16_t left[100], right[100];
    for (int i = 0; i < 100; ++i)
        left[i] = std::int16_t(i), right[i] = std::int16_t(-i);
    void* planes[] = {left, right};
    ASSERT_EQ(av_audio_fifo_write(fifo.get(), planes, 100), 100);

    std::shared_ptr<ChunkSamples> first = pool.take(100);
    const ChunkSamples* firstBuffer = first.get();
    ASSERT_EQ(first->takeFrom(fifo.get(), 60), 0);
    EXPECT_LT(first->takeFrom(fifo.get(), 41), 0) << "more than it holds";
    std::shared_ptr<ChunkSamples> second = pool.take(50);
    second->copyFrom(*first, 20, 30);
    std::int16_t outLeft[30], outRight[30];
    std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(outLeft),
                           reinterpret_cast<std::uint8_t*>(outRight)};
    second->copyTo(out, 0, 30);
    EXPECT_EQ(outLeft[0], 20);
    EXPECT_EQ(outRight[29], -49);

    std::shared_ptr<const ChunkSamples> stillHashing = first;
    first.reset();
    const std::shared_ptr<ChunkSamples> other = pool.take(100);
    EXPECT_NE(other.get(), firstBuffer) << "given back while still held";
    stillHashing.reset();
    std::shared_ptr<ChunkSamples> again = pool.take(100);
    EXPECT_EQ(again.get(), firstBuffer);
    EXPECT_EQ(again->size(), 0);
    EXPECT_NE(pool.take(200).get(), nullptr); // none kept is that large: a new one
    EXPECT_EQ(pool.made(), 4);
}

TEST(Split, OnlyLongTasksWithFreeCoresSplit) {
    const struct {
        bool enabled;
        int codec;
        double seconds;
        int tasksAtOnce, cores;
        int instances;
    } cases[] = {
        {true, AV_CODEC_ID_MP3, 600, 1, 8, 8},
        {true, AV_CODEC_ID_MP3, 600, 3, 8, 2},
        {true, AV_CODEC_ID_MP3, 600, 8, 8, 1},
        {true, AV_CODEC_ID_MP3, 600, 1, 1, 1},
        {true, AV_CODEC_ID_MP3, 59, 1, 8, 1},
        {false, AV_CODEC_ID_MP3, 600, 1, 8, 1},
        {true, AV_CODEC_ID_WMAV2, 600, 1, 8, 1},
        {true, AV_CODEC_ID_MP3, NAN, 1, 8, 1},
        {true, AV_CODEC_ID_FLAC, 600, 1, 8, 8},
        {true, AV_CODEC_ID_OPUS, 600, 2, 8, 4},
        {true, AV_CODEC_ID_VORBIS, 600, 1, 8, 1},
        {true, AV_CODEC_ID_PCM_S16LE, 600, 1, 8, 1},
        // No more encoders than half-minutes (FLAC: twenty-second chunks), and than AAC's
        // chunks of a hundred seconds.
        {true, AV_CODEC_ID_MP3, 180, 1, 15, 6},
        {true, AV_CODEC_ID_OPUS, 61, 1, 15, 2},
        {true, AV_CODEC_ID_MP3, 3600, 1, 15, 15},
        {true, AV_CODEC_ID_FLAC, 180, 1, 15, 9},
        {true, AV_CODEC_ID_AAC, 600, 1, 8, 6},
        {true, AV_CODEC_ID_AAC, 199, 1, 8, 1},
        {true, AV_CODEC_ID_AAC, 3600, 1, 15, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitInstances(c.enabled, c.codec, c.seconds, c.tasksAtOnce, c.cores),
                  c.instances)
            << avcodec_get_name(AVCodecID(c.codec)) << ", " << c.seconds << " s, " << c.tasksAtOnce
            << " tasks on " << c.cores << " cores";
}

// Every encoder gets the same number of chunks; the transform codecs' chunks are at most
// twice as long as they need be, and AAC's pre-roll costs at most 15% more.
TEST(Split, ChunksShareTheSoundOutEvenly) {
    const struct {
        int codec, frameSamples, rate;
        double seconds;
        int instances;
        int chunks;
        double chunkSeconds, prerollSeconds;
    } cases[] = {
        {AV_CODEC_ID_MP3, 1152, 44100, 180, 6, 6, 30.0, 0.84},
        {AV_CODEC_ID_MP3, 1152, 44100, 3600, 15, 180, 20.0, 0.84},
        {AV_CODEC_ID_MP3, 1152, 44100, 3600, 2, 180, 20.0, 0.84},
        {AV_CODEC_ID_OPUS, 960, 48000, 61, 2, 2, 30.5, 0.64},
        {AV_CODEC_ID_AAC, 1024, 44100, 3600, 15, 30, 120.0, 15.0},
        {AV_CODEC_ID_AAC, 1024, 44100, 3600, 2, 34, 105.9, 15.0},
        {AV_CODEC_ID_AAC, 1024, 48000, 250, 2, 2, 125.0, 15.0},
        // FLAC's frames meet without a pre-roll, at five-second chunks.
        {AV_CODEC_ID_FLAC, 4608, 44100, 180, 9, 37, 4.91, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << avcodec_get_name(AVCodecID(c.codec)) << ", " << c.seconds
                                        << " s on " << c.instances);
        const SplitLayout layout =
            splitLayout(c.codec, c.frameSamples, c.rate, 2, c.seconds, c.instances);
        const double frameSeconds = double(c.frameSamples) / c.rate;
        const double taskFrames = c.seconds / frameSeconds;
        EXPECT_EQ(std::ceil(taskFrames / layout.chunkFrames), c.chunks);
        EXPECT_NEAR(layout.chunkFrames * frameSeconds, c.chunkSeconds, frameSeconds);
        EXPECT_NEAR(layout.prerollFrames * frameSeconds, c.prerollSeconds, frameSeconds);
        if (c.codec == AV_CODEC_ID_AAC) {
            EXPECT_LE(layout.prerollFrames, 0.15 * layout.chunkFrames + 1);
        }
    }
    // AAC's chunks of 7.1 sound at 48 kHz hold some 200 MB each: fewer encoders keep them
    // within a GiB; stereo's fit fifteen.
    const SplitLayout aac = splitLayout(AV_CODEC_ID_AAC, 1024, 48000, 8, 3600, 15);
    EXPECT_EQ(encodersWithinMemory(15, aac, 8), 4);
    EXPECT_EQ(encodersWithinMemory(15, aac, 2), 15);
    EXPECT_EQ(encodersWithinMemory(2, aac, 64), 2);
}

class SplitMp3 : public ::testing::Test {
  protected:
    fixture::TempFolder folder;
};

class SplitJoin : public ::testing::TestWithParam<SplitFormat> {
  protected:
    fixture::TempFolder folder;
};

TEST_P(SplitJoin, JoinsIntoOneExactValidStream) {
    const SplitFormat& format = GetParam();
    const int rate = format.target.sampleRate;
    const bool mp3 = format.target.codec == AV_CODEC_ID_MP3;
    const bool flac = format.target.codec == AV_CODEC_ID_FLAC;
    for (const std::string& input :
         {longTone(folder, rate, format.seconds), longMusic(folder, rate, format.seconds)}) {
        SCOPED_TRACE(input);
        const Decoded source = fixture::decode(input);
        const std::string stem = std::filesystem::path(input).stem().string();
        const Encoded one =
            convert(input, folder.file(stem + "-one" + format.extension), false, format.target);
        const Encoded split =
            convert(input, folder.file(stem + "-split" + format.extension), true, format.target);
        ASSERT_EQ(split.status, kTaskCompleted);
        ASSERT_EQ(one.status, kTaskCompleted);
        EXPECT_EQ(split.decoded.playedSamples(), source.samples);
        EXPECT_EQ(one.decoded.playedSamples(), source.samples);
        if (flac) {
            // Independent frames renumbered, and STREAMINFO (length, frame sizes, MD5) of
            // the whole stream: the very file one encoder writes. Four cores split FLAC
            // (FlacRunsTheEncodersItsReaderFeeds).
            EXPECT_TRUE(readAll(split.path) == readAll(one.path));
            EXPECT_TRUE(flacSumMatches(split.path, format.target.sampleBits));
        } else {
            EXPECT_NE(readAll(split.path), readAll(one.path)) << "the input was not split";
        }

        EXPECT_EQ(errorsOf("ffmpeg -nostdin -v error -xerror -err_detect +crccheck+bitstream+"
                           "buffer+explode -i '" +
                           split.path + "' -f null -"),
                  "");

        const SeamMeasure seams =
            measureSeams(format, source.mono, one.decoded.mono, split.decoded.mono);
        // Where two encoders' noise differs anyhow, a seam may differ as much, no more.
        EXPECT_LE(seams.againstOne, format.diverges ? std::max(1.0, seams.awayAgainstOne) : 1.0);
        EXPECT_LE(seams.settling, 1.0);
        // Music is louder in some places than others; only the tone's noise is the same
        // everywhere, and only at a constant rate (VBR spends bits where it likes).
        if (stem == "tone" && !format.vbr) {
            EXPECT_LE(seams.againstAway, 1.0);
        }
        std::printf("%s %s seams: %+.2f dB against one encoder (%+.2f away from the seams), "
                    "%+.2f dB against away, %+.2f dB over the 10 s after\n",
                    format.name, stem.c_str(), seams.againstOne, seams.awayAgainstOne,
                    seams.againstAway, seams.settling);
        if (!mp3)
            continue;

        EXPECT_EQ(errorsOf("mpg123 -q -t '" + split.path + "'"), "");
        const Mp3Header header = readMp3Header(split.path);
        ASSERT_TRUE(header.found);
        EXPECT_EQ(header.frames, header.framesFound);
        EXPECT_EQ(header.bytes, header.bytesFound);
        EXPECT_EQ(header.frames * kFrame - header.delay - header.padding, source.samples);
        if (stem == "music") {
            // The header's table of contents covers the whole file, so a seek into the
            // middle lands as near as in the one-encoder file.
            const double landing = seekLanding(split.path, split.decoded.mono, 37.3);
            EXPECT_NEAR(landing, 37.3, 0.1);
            EXPECT_NEAR(landing, seekLanding(one.path, one.decoded.mono, 37.3), 0.03);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SplitJoin, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitMp3, AStopKeepsAValidPartialOutput) {
    const std::string input = folder.file("long.wav");
    fixture::runFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=44100:duration=300 -ac 2 " +
                       input);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("long.mp3")}}, Target{});
    engine.splitLongFiles = true;
    engine.cores = 4;
    stopDuringTask(engine, WorkerKind::Convert, 0, 10);
    EXPECT_EQ(engine.taskStatus[0], kTaskStopped);
    const Decoded partial = fixture::decode(engine.outputNames[0]);
    EXPECT_GT(partial.seconds(), 20);
    EXPECT_LT(partial.seconds(), 250);
    EXPECT_EQ(
        errorsOf("ffmpeg -nostdin -v error -xerror -i '" + engine.outputNames[0] + "' -f null -"),
        "");
    const Mp3Header header = readMp3Header(engine.outputNames[0]);
    EXPECT_EQ(header.frames * kFrame - header.delay - header.padding, partial.samples);
}

// Stopped while its chunks are encoded side by side, a lossless output keeps the source's
// beginning sample for sample: no chunk under way is lost and none is missing between. The
// stop comes at the reader's n-th packet (of about 750), early, mid-way and late.
TEST(Split, AStopKeepsTheSourcesBeginningWithNothingMissing) {
    fixture::TempFolder folder;
    const std::string input = longMusic(folder);
    const Decoded source = fixture::decode(input);
    for (const int stopAt : {20, 300, 700}) {
        SCOPED_TRACE(stopAt);
        AVConvert engine;
        prepareRun(engine, {{input, folder.file("music" + std::to_string(stopAt) + ".flac")}},
                   kFormats[2].target);
        engine.splitLongFiles = true;
        engine.cores = 4;
        int packets = 0;
        engine.pauseGate.setPace([&](const std::atomic<bool>&) {
            if (++packets == stopAt)
                engine.stopRequested = true;
        });
        runAndWait(engine, WorkerKind::Convert);
        ASSERT_EQ(engine.taskStatus[0], kTaskStopped);
        EXPECT_TRUE(
            engine.outputNames[0].ends_with("music" + std::to_string(stopAt) + ".partial.flac"));
        const Decoded partial = fixture::decode(engine.outputNames[0]);
        ASSERT_TRUE(partial.ok);
        EXPECT_GT(partial.samples, 0);
        EXPECT_LT(partial.samples, source.samples);
        EXPECT_EQ(partial.statedSamples, partial.samples);
        EXPECT_TRUE(flacSumMatches(engine.outputNames[0], 16));
        const auto firstDifference =
            std::mismatch(partial.mono.begin(), partial.mono.end(), source.mono.begin());
        EXPECT_EQ(firstDifference.first - partial.mono.begin(), partial.samples);
    }
}

TEST_F(SplitMp3, NormalisedSoundKeepsEverySample) {
    // Loud enough a target that the limiter runs and delays the sound.
    const std::string input = longTone(folder);
    AVConvert engine;
    prepareRun(engine, {{input, folder.file("loud.mp3")}}, Target{});
    engine.splitLongFiles = true;
    engine.cores = 4;
    engine.loudness.normalise = true;
    engine.loudness.targetLufs = -2;
    runAndWait(engine, WorkerKind::Convert);
    ASSERT_EQ(engine.taskStatus[0], kTaskCompleted);
    EXPECT_EQ(fixture::decode(engine.outputNames[0]).samples, fixture::decode(input).samples);
}
