// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaFixture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

namespace fixture {

// Makes sound files with the ffmpeg command and reads files back through the FFmpeg libraries, so
// that a test can compare what it finds with what it asked for. The generators write into a
// TempFolder and return a path, which decode turns into stream facts, tags, pictures and a mono
// mix; peak and toneLevel measure such samples. The folder must outlive the use of its paths,
// since its destructor deletes them, and two random numbers in its name keep parallel runs apart.
TempFolder::TempFolder() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("sorvanta-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool runFfmpeg(const std::string& arguments) {
    // -y replaces an existing file without asking. The shell parses the whole string, so callers
    // quote paths and filter expressions themselves.
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments;
    return std::system(command.c_str()) == 0;
}

std::string tone(const TempFolder& folder, const std::string& name, double seconds, int rate,
                 int channels, const std::string& extra) {
    const std::string path = folder.file(name);
    runFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(rate) +
              ":duration=" + std::to_string(seconds) + " -ac " + std::to_string(channels) + " " +
              extra + " '" + path + "'");
    return path;
}

std::string toneWithCover(const TempFolder& folder, const std::string& name, double seconds) {
    const std::string cover = folder.file(name + ".cover.png");
    runFfmpeg("-f lavfi -i color=c=0xFF0000:s=300x300 -frames:v 1 '" + cover + "'");
    const std::string path = folder.file(name);
    const std::string extension = name.substr(name.rfind('.') + 1);
    const std::string codec = extension == "mp3"   ? "libmp3lame"
                              : extension == "m4a" ? "aac"
                                                   : extension;
    // Copying the video stream keeps the PNG as encoded above, and attached_pic marks it as the
    // cover, the flag decode looks for.
    runFfmpeg("-f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) + " -i '" +
              cover + "' -map 0:a -map 1:v -c:a " + codec +
              " -c:v copy -disposition:v attached_pic '" + path + "'");
    return path;
}

std::string soundWithPauses(const TempFolder& folder, const std::string& name,
                            const std::vector<std::pair<double, double>>& sounds, double seconds,
                            int rate, int channels) {
    std::string gate;
    // Each range adds a term that is 1 inside it, both ends included, and 0 outside: {0, 1} and
    // {2, 3} give between(t\,0.000000\,1.000000)+between(t\,2.000000\,3.000000). The backslashes
    // stop the filter parser from splitting at the commas. Ranges must not overlap, or the terms
    // add up to 2 and double the tone.
    for (const auto& [from, to] : sounds)
        gate += (gate.empty() ? "" : "+") + std::string("between(t\\,") + std::to_string(from) +
                "\\," + std::to_string(to) + ")";
    // The noise stands outside the gate, so it also runs under the tone; with no ranges it is all
    // there is.
    const std::string channel =
        "0.5*sin(2*PI*440*t)*(" + (gate.empty() ? "0" : gate) + ")+0.001*(2*random(0)-1)";
    std::string expression = channel;
    for (int c = 1; c < channels; ++c)
        expression += "|" + channel;
    const std::string path = folder.file(name);
    runFfmpeg("-f lavfi -i 'aevalsrc=" + expression + ":s=" + std::to_string(rate) +
              ":d=" + std::to_string(seconds) + "' '" + path + "'");
    return path;
}

float Decoded::peak(double from, double to) const {
    const auto begin = static_cast<std::size_t>(std::max(0.0, from * sampleRate));
    const auto end = std::min(mono.size(), static_cast<std::size_t>(to * sampleRate));
    float level = 0;
    for (std::size_t i = begin; i < end; ++i)
        level = std::max(level, std::fabs(mono[i]));
    return level;
}

// Correlating with both sine and cosine makes the phase of the tone irrelevant. Over whole periods
// an amplitude A averages to A/2, hence the factor 2: 0.5 comes out as about -6 dBFS.
double toneLevel(const std::vector<float>& samples, int rate, double frequency) {
    double inPhase = 0, quadrature = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double phase = 2 * M_PI * frequency * double(i) / rate;
        inPhase += samples[i] * std::sin(phase);
        quadrature += samples[i] * std::cos(phase);
    }
    return 20 * std::log10(2 * std::hypot(inPhase, quadrature) / double(samples.size()));
}

namespace {

void addTags(const AVDictionary* tags, std::map<std::string, std::string>& into) {
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        std::string key = entry->key;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // emplace keeps an existing key, so container tags, which decode adds first, win over
        // stream tags.
        into.emplace(key, entry->value);
    }
}

} // namespace

// Every early return leaves ok false, and the owners release what was opened by then.
Decoded decode(const std::string& path) {
    Decoded result;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0)
        return result;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> inputOwner(
        input, [](AVFormatContext* c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(input, nullptr) < 0)
        return result;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return result;
    AVStream* stream = input->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> decoderOwner(
        decoder, [](AVCodecContext* c) { avcodec_free_context(&c); });
    avcodec_parameters_to_context(decoder, stream->codecpar);
    decoder->pkt_timebase = stream->time_base;
    // avcodec_open2 refuses a null codec, so codec->name is reached only when a decoder was found.
    if (avcodec_open2(decoder, codec, nullptr) < 0)
        return result;
    result.codec = codec->name;
    result.container = input->iformat->name;
    result.sampleRate = decoder->sample_rate;
    result.channels = decoder->ch_layout.nb_channels;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        result.statedSamples =
            av_rescale_q(stream->duration, stream->time_base, AVRational{1, result.sampleRate});
    result.bitRate = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : input->bit_rate;
    result.bits = stream->codecpar->bits_per_raw_sample > 0
                      ? stream->codecpar->bits_per_raw_sample
                      : stream->codecpar->bits_per_coded_sample;
    addTags(input->metadata, result.tags);
    addTags(stream->metadata, result.tags);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVPacket& picture = input->streams[i]->attached_pic;
        if ((input->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC) && picture.size > 0)
            result.pictures.emplace_back(picture.data, picture.data + picture.size);
    }
    if (!result.pictures.empty())
        result.picture = result.pictures.front();

    SwrContext* mixer = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout inputLayout{};
    // The mixer needs a concrete layout; a stream that gives only a channel count gets the default
    // one, stereo for 2.
    av_channel_layout_default(&inputLayout, result.channels);
    if (decoder->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&inputLayout, &decoder->ch_layout);
    swr_alloc_set_opts2(&mixer, &mono, AV_SAMPLE_FMT_FLT, result.sampleRate, &inputLayout,
                        decoder->sample_fmt, result.sampleRate, 0, nullptr);
    swr_init(mixer);
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> mixerOwner(
        mixer, [](SwrContext* c) { swr_free(&c); });

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            result.samples += frame->nb_samples;
            const std::size_t at = result.mono.size();
            // Input and output rates are equal, so a frame yields as many mono samples as it holds
            // per channel. The write position is taken after the resize because growing may move
            // the buffer.
            result.mono.resize(at + frame->nb_samples);
            auto* out = reinterpret_cast<uint8_t*>(result.mono.data() + at);
            swr_convert(mixer, &out, frame->nb_samples,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0)
            drain();
        av_packet_unref(packet);
    }
    // A null packet starts the flush: codecs with delay hand out their last frames only now.
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    result.ok = true;
    return result;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // One more poll after the deadline catches a condition that came true during the last
        // sleep.
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace fixture
