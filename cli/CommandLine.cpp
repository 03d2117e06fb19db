// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "CodecTables.h"
#include "OutputProfile.h"
#include "SettingsLists.h"
#include "SettingsText.h"
#include "TimeText.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <strings.h>

namespace {

using Items = std::span<const std::string_view>;

// The settings options as typed; none for an option not given.
struct SettingsOptions {
    // Kept as text until every option has been read, because what is allowed depends on the
    // profile and -p may come after them. readSettingsOptions then checks them.
    std::optional<std::string> encoder, bits, bitRate, quality, sampleRate, channels;
};

// Empty text counts as no number, although it holds no character that is not a digit.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// What an option value names in the settings dialog's lists: "128" the item "128 kbps",
// "44100" the item "44100 Hz", "2" the item "2 Channel Stereo". Empty for an item no value
// names.
std::string valueOfItem(std::string_view item) {
    // "128 kbps" loses its last five characters and leaves "128". The rest must be digits alone,
    // so an item with other words before the unit gets no value instead of an odd one.
    for (std::string_view unit : {" kbps", " Hz"}) {
        if (item.size() > unit.size() && item.ends_with(unit)) {
            const std::string_view number = item.substr(0, item.size() - unit.size());
            return allDigits(number) ? std::string(number) : std::string();
        }
    }
    // The value is what stands before the first space: "2 Channel Stereo" gives "2".
    if (item.ends_with(" Channel Mono") || item.ends_with(" Channel Stereo"))
        return std::string(item.substr(0, item.find(' ')));
    if (item == "Same as source")
        return "source";
    return {};
}

// What -q names: the level of a quality item ("V2 (~190 kbps)", "Quality 5 (~160 kbps)",
// "Level 8"); empty for a bit rate.
std::string levelOfItem(std::string_view item) {
    // Level 0 is a real level ("V0"), so only a negative result means that the item has none.
    const int level = qualityFromText(item);
    return level < 0 ? std::string() : std::to_string(level);
}

// What --bits names: the depth of an encoder ("FLAC 24 bit"), "source" for one that keeps
// the source's; empty for an encoder without a depth of its own.
std::string depthOfItem(std::string_view item) {
    // Zero stands for no depth in the text and falls through to the test of the item's ending.
    if (const int bits = sampleBitsFromText(item))
        return std::to_string(bits);
    return item.ends_with(" as source") ? "source" : std::string();
}

using ValueOf = std::string (*)(std::string_view item);

// Finds the first item whose value is exactly the text typed. The result is a view of the list's
// own text, not a copy. An empty value matches nothing: valueOf also gives empty text for items
// that cannot be named, and `-b ""` would otherwise pick the first of those.
std::optional<std::string_view> itemForValue(Items items, std::string_view value,
                                             ValueOf valueOf = valueOfItem) {
    for (std::string_view item : items)
        if (!value.empty() && valueOf(item) == value)
            return item;
    return std::nullopt;
}

// The values a list offers, as the user types them: "64 96 128".
std::string valuesOf(Items items, ValueOf valueOf = valueOfItem) {
    // Uses the same kind of ValueOf as itemForValue, so the values shown in the usage text and in
    // error messages are the ones that are accepted. Items without a value are skipped before the
    // separator is added, which keeps double spaces out.
    std::string values;
    for (std::string_view item : items) {
        const std::string value = valueOf(item);
        if (value.empty())
            continue;
        if (!values.empty())
            values += ' ';
        values += value;
    }
    return values;
}

std::string joined(std::span<const std::string_view> words, std::string_view separator) {
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty())
            text += separator;
        text += word;
    }
    return text;
}

// The names are joined with "|" for both the usage text and the message about an unknown profile.
std::string profileNames() {
    std::string names;
    for (const OutputProfile& profile : outputProfiles()) {
        if (!names.empty())
            names += '|';
        names += profile.commandName;
    }
    return names;
}

// One usage line per profile that offers a choice: "mp3: 64 96 128".
template <typename Values> std::string valuesPerProfile(const Values& values) {
    std::string text;
    for (const OutputProfile& profile : outputProfiles()) {
        // The lists are those of the profile's default encoder; another encoder chosen with -e may
        // have different ones. A profile without lists, or with nothing to offer for this option,
        // gets no line at all. `values` receives the profile as well as the lists because the
        // depths come from the profile's encoders.
        const SettingsLists::EncoderLists* lists =
            SettingsLists::encoderLists(profile.selectionEncoder);
        const std::string offered = lists ? values(profile, *lists) : std::string();
        if (!offered.empty())
            text += "                            " + std::string(profile.commandName) + ": " +
                    offered + "\n";
    }
    return text;
}

} // namespace

// Reads the fields from left to right, multiplying the sum so far by 60 before adding the next
// one. "1:02.5" gives 1, then 1 * 60 + 2.5 = 62.5; "1:00:00" gives 1, 60 and 3600. Gives none for
// text that is not such a time, empty text included.
std::optional<double> commandLineSeconds(std::string_view text) {
    // [[H:]M:]S with digits only, the seconds with a fraction or not ("1:02.5"); the first
    // field may have more than two digits, a later one is 0 to 59 (99:99:99 is no time,
    // rather than 100:40:39).
    double total = 0;
    // The number of fields already read, so the first is 0 and a fourth one, at 3, is refused.
    int fields = 0;
    for (std::string_view rest = text;; ++fields) {
        const std::size_t colon = rest.find(':');
        const std::string_view field = rest.substr(0, colon);
        const bool last = colon == std::string_view::npos;
        // A point is looked for in the last field alone. In an earlier field it stays part of
        // `whole` and fails the digit test, so "1.5:00" is no time.
        const std::size_t point = last ? field.find('.') : std::string_view::npos;
        const std::string_view whole = field.substr(0, point);
        const std::string_view fraction =
            point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
        // Accepts empty text, unlike allDigits, because a field without a point has an empty
        // fraction. The condition below therefore tests for emptiness on its own: ".5" fails for
        // its empty whole part, "5." for its empty fraction, and "1:" for the empty field after
        // the colon.
        const auto digitsOnly = [](std::string_view digits) {
            return digits.find_first_not_of("0123456789") == std::string_view::npos;
        };
        if (whole.empty() || !digitsOnly(whole) || !digitsOnly(fraction) ||
            (point != std::string_view::npos && fraction.empty()) || fields > 2)
            return std::nullopt;
        const double value = std::stod(std::string(field));
        // The first field is exempt, so "90" is 90 seconds and "90:00" is 5400, while "1:75" is
        // refused.
        if (fields > 0 && value >= 60)
            return std::nullopt;
        total = total * 60 + value;
        if (last)
            break;
        rest.remove_prefix(colon + 1);
    }
    return total;
}

namespace {

// Long options without a letter.
constexpr int kLoudnessOption = 256;
// These codes lie above 255, the largest value of an option letter, so the two kinds cannot
// collide in the one switch of parseCommandLine. A new option needs a number of its own here.
constexpr int kReplayGainOption = 257;
constexpr int kNormaliseOption = 258;
constexpr int kNoSplitOption = 259;
constexpr int kNoFolderCoverOption = 260;
constexpr int kCoverSizeOption = 261;
constexpr int kCueOption = 262;
constexpr int kSplitSilenceOption = 263;
constexpr int kTrimSilenceOption = 264;
constexpr int kHiddenTrackOption = 265;
constexpr int kCopyAsIsOption = 266;
constexpr int kDeleteOption = 267;
constexpr int kDryRunOption = 268;
constexpr int kChecksumOption = 269;
constexpr int kNameLimitOption = 270;

// Reads the whole text as one finite number, whatever the locale. from_chars stops at the first
// character that does not fit, so `stop != end` refuses "3dB"; it also reads "inf" and "nan",
// which the last test turns away.
std::optional<double> numberOf(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// --split-silence's DB[,SECONDS]: a level from -100 to 0 dBFS and a length from 0.1 s to
// an hour; none when the text is not one.
std::optional<SilenceRule> silenceRule(const std::string& text) {
    SilenceRule rule;
    // The option came without a value, so the rule keeps the defaults of SilenceRule. getopt_long
    // takes an optional value only when it is attached with "=", as in --split-silence=-40,1.5.
    if (text.empty())
        return rule;
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the whole text. "-40,1.5" gives a level of -40 and a length of
    // 1.5 s; "-40," is refused further down, since the empty text after the comma is no number.
    const std::optional<double> db = numberOf(text.substr(0, comma));
    if (!db || *db < -100 || *db > 0)
        return std::nullopt;
    rule.thresholdDb = *db;
    if (comma == std::string::npos)
        return rule;
    const std::optional<double> seconds = numberOf(text.substr(comma + 1));
    if (!seconds || *seconds < 0.1 || *seconds > 3600)
        return std::nullopt;
    rule.minimumSeconds = *seconds;
    return rule;
}

// The options a sync does not take: it mirrors SOURCE under DEST, one output a source (a
// source's parts at its silences, a sheet's hidden track would be more).
constexpr int kSyncRefuses[] = {
    'o', 's', 't', 'N', 'T', 'S', 'F', '0', kCueOption, kSplitSilenceOption, kHiddenTrackOption};

// --copy-as-is mp3,m4a: lower-case extensions without dots; none for an empty item.
std::optional<std::vector<std::string>> extensionList(const std::string& text) {
    // Takes the text apart at the commas and gives up on the whole list at the first bad item.
    // ".MP3,m4a" becomes "mp3" and "m4a"; "mp3," is refused for the empty item after its comma.
    // Order and repeated items are kept.
    std::vector<std::string> extensions;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = text.find(',', at);
        std::string item =
            text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // One leading dot is forgiven. A second one remains and is refused by the next test, as is
        // a dot inside an item ("tar.gz").
        if (item.starts_with("."))
            item.erase(0, 1);
        if (item.empty() || item.find_first_of("./ ") != std::string::npos)
            return std::nullopt;
        // Changes A to Z alone, by their codes, so the result does not depend on the locale and
        // bytes of other characters stay as typed.
        for (char& c : item)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        extensions.push_back(item);
        if (comma == std::string::npos)
            return extensions;
        at = comma + 1;
    }
}

// A loudness target in LUFS: a number from -70 to 0.
std::optional<double> loudnessTarget(const std::string& text) {
    // The range is tested as "not within" rather than "below or above" because from_chars accepts
    // "nan": each comparison with it is false, so this form refuses it where the other would let
    // it pass.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !(value >= -70 && value <= 0))
        return std::nullopt;
    return value;
}

// The last field is the code that getopt_long returns. A letter makes a short option only if it
// also stands in the option string of parseCommandLine: B, N, T, M, W, S, F and J do not, and
// serve as codes for their long names alone. Both spellings of normalise share one code. The entry
// of zeros must stay last, as getopt_long finds the end of the table by it.
const option longOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"profile", required_argument, nullptr, 'p'},
    {"encoder", required_argument, nullptr, 'e'},
    {"bitrate", required_argument, nullptr, 'b'},
    {"quality", required_argument, nullptr, 'q'},
    {"bits", required_argument, nullptr, 'B'},
    {"sample-rate", required_argument, nullptr, 'r'},
    {"channels", required_argument, nullptr, 'c'},
    {"start", required_argument, nullptr, 's'},
    {"end", required_argument, nullptr, 't'},
    {"jobs", required_argument, nullptr, 'j'},
    {"loudness", no_argument, nullptr, kLoudnessOption},
    {"replaygain", required_argument, nullptr, kReplayGainOption},
    {"normalise", required_argument, nullptr, kNormaliseOption},
    {"normalize", required_argument, nullptr, kNormaliseOption},
    {"no-split", no_argument, nullptr, kNoSplitOption},
    {"cue", no_argument, nullptr, kCueOption},
    {"split-silence", optional_argument, nullptr, kSplitSilenceOption},
    {"trim-silence", no_argument, nullptr, kTrimSilenceOption},
    {"hidden-track", no_argument, nullptr, kHiddenTrackOption},
    {"next-to-source", no_argument, nullptr, 'N'},
    {"tree", required_argument, nullptr, 'T'},
    {"name", required_argument, nullptr, 'n'},
    {"missing-tag", required_argument, nullptr, 'M'},
    {"windows-safe", no_argument, nullptr, 'W'},
    {"skip-existing", no_argument, nullptr, 'S'},
    {"no-folder-cover", no_argument, nullptr, kNoFolderCoverOption},
    {"cover-size", required_argument, nullptr, kCoverSizeOption},
    {"files-from", required_argument, nullptr, 'F'},
    {"null", no_argument, nullptr, '0'},
    {"json", no_argument, nullptr, 'J'},
    {"copy-as-is", required_argument, nullptr, kCopyAsIsOption},
    {"delete", no_argument, nullptr, kDeleteOption},
    {"dry-run", no_argument, nullptr, kDryRunOption},
    {"checksum", no_argument, nullptr, kChecksumOption},
    {"name-limit", required_argument, nullptr, kNameLimitOption},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// `values` is the list of what would have been accepted. When it is empty, the profile offers no
// such choice, so the message says that instead of showing empty brackets.
std::string choiceError(const std::string& what, const std::string& value,
                        const OutputProfile& profile, const std::string& values) {
    const std::string name(profile.commandName);
    if (values.empty())
        return "the " + name + " profile has no " + what + " to choose";
    return "unsupported " + what + " '" + value + "' for the " + name + " profile (" + values + ")";
}

// The settings options turned into the dialog's texts: each value must name an item of
// the list the settings dialog offers for the profile and encoder. An error text, or
// empty when every value is offered.
std::string readSettingsOptions(const OutputProfile& profile, const SettingsOptions& options,
                                CommandLine& line) {
    // Fills the settings fields of `line` in dependent steps: the encoder first, then the
    // defaults, then the options given, checked against the lists of that encoder. After an error
    // `line` may be filled in part, so the caller drops it.
    line.profilePosition = profile.selectorPosition;
    line.encoderText = profile.selectionEncoder;
    // Both options write encoderText, so with the two given one would silently undo the other.
    if (options.encoder && options.bits)
        return "-e and --bits both choose the encoder; give one of them";
    if (options.bitRate && options.quality)
        return "-b and -q both choose from the bit-rate list; give one of them";
    if (options.encoder) {
        if (!SettingsLists::offered(profile.encoders, *options.encoder))
            return choiceError("encoder", *options.encoder, profile,
                               joined(profile.encoders, ", "));
        line.encoderText = *options.encoder;
    }
    if (options.bits) {
        // A depth has no field of its own in the result: it selects an encoder. With --bits 24 the
        // first encoder of the profile whose depth reads "24" is taken, such as "FLAC 24 bit".
        const auto encoder = itemForValue(profile.encoders, *options.bits, depthOfItem);
        if (!encoder)
            return choiceError("bit depth", *options.bits, profile,
                               valuesOf(profile.encoders, depthOfItem));
        line.encoderText = *encoder;
    }
    // Set before the options are applied, so a setting that was not given keeps the profile's
    // default.
    line.bitRateText = profile.defaultBitRate;
    line.sampleRateText = profile.defaultSampleRate;
    line.channelText = profile.defaultChannel;
    // Must follow the choice of the encoder above, since the lists belong to the encoder and not
    // to the profile. For an encoder without lists the defaults just set stand.
    const SettingsLists::EncoderLists* lists = SettingsLists::encoderLists(line.encoderText);
    if (!lists)
        return {};
    // Each row ties an option to the list it is looked up in, the way its items are read, and the
    // field that receives the item. Bit rate and quality share both list and field, which works
    // because giving both was refused above. The rows hold references to `options` and `line`, so
    // the table must not outlive this call.
    const struct {
        const std::optional<std::string>& value;
        Items items;
        ValueOf valueOf;
        std::string& text;
        const char* what;
    } choices[] = {
        {options.bitRate, lists->bitRates, valueOfItem, line.bitRateText, "bit rate"},
        {options.quality, lists->bitRates, levelOfItem, line.bitRateText, "quality"},
        {options.sampleRate, lists->sampleRates, valueOfItem, line.sampleRateText, "sample rate"},
        {options.channels, lists->channels, valueOfItem, line.channelText, "channel count"},
    };
    for (const auto& choice : choices) {
        if (!choice.value)
            continue;
        const auto item = itemForValue(choice.items, *choice.value, choice.valueOf);
        if (!item)
            return choiceError(choice.what, *choice.value, profile,
                               valuesOf(choice.items, choice.valueOf));
        // What is stored is the text of the item in the list, not what was typed: -r 44100 stores
        // "44100 Hz".
        choice.text = *item;
    }
    return {};
}

// Pairs the error with a fresh CommandLine, so options read before the error do not reach the
// caller.
CommandLineResult failure(std::string error) {
    return {CommandLine{}, std::move(error)};
}

} // namespace

// Profiles, encoders and values are taken from the tables that the parser checks against, so a new
// entry there appears here without a change. The fixed text has no such link: a new option has to
// be described here by hand.
std::string usageText() {
    std::string encoders;
    for (const OutputProfile& profile : outputProfiles())
        encoders += "                            " + std::string(profile.commandName) + ": " +
                    joined(profile.encoders, ", ") + " (default " +
                    std::string(profile.selectionEncoder) + ")\n";
    return "Usage:\n"
           "  sorvanta-cli convert [options] FILE...   one output per input\n"
           "  sorvanta-cli merge   [options] FILE...   all inputs, in order, into one output\n"
           "  sorvanta-cli sync    [options] SOURCE DEST   keep DEST a converted copy of SOURCE\n"
           "  sorvanta-cli info [--loudness] [--json] FILE...   the media information of each "
           "file\n"
           "  (for convert and merge, a FOLDER stands for the media files under it, judged\n"
           "  by their content as the files of --files-from are; each file converted once;\n"
           "  a cue sheet stands for its tracks; - is standard input)\n"
           "  sorvanta-cli --help | --version\n"
           "Options:\n"
           "  -o, --output DIR          output folder (default: the current folder), created\n"
           "                            where it is missing; -: the one output to standard\n"
           "                            output (lines on stderr)\n"
           "  -p, --profile NAME        output profile: " +
           profileNames() +
           " (default mp3)\n"
           "  -e, --encoder NAME        one of the profile's encoders:\n" +
           encoders +
           "  -b, --bitrate KBPS        what the settings dialog offers for the profile:\n" +
           valuesPerProfile(
               [](const auto&, const auto& lists) { return valuesOf(lists.bitRates); }) +
           "  -q, --quality N           likewise: MP3's VBR level (V0 to V9), Vorbis's quality,\n"
           "                            FLAC's compression level:\n" +
           valuesPerProfile([](const auto&, const auto& lists) {
               // Reads the same list as -b above, but by level. A profile whose list holds bit
               // rates alone yields empty text here and so gets no line.
               return valuesOf(lists.bitRates, levelOfItem);
           }) +
           "      --bits N              the sample depth of FLAC and WAV:\n" +
           valuesPerProfile([](const OutputProfile& profile, const auto&) {
               // Ignores the lists it is given, because the depths are found in the names of the
               // profile's encoders.
               return valuesOf(profile.encoders, depthOfItem);
           }) +
           "  -r, --sample-rate HZ      likewise (source: the source's rate):\n" +
           valuesPerProfile(
               [](const auto&, const auto& lists) { return valuesOf(lists.sampleRates); }) +
           "  -c, --channels N          likewise (source: the source's channels):\n" +
           valuesPerProfile(
               [](const auto&, const auto& lists) { return valuesOf(lists.channels); }) +
           "                            (defaults: what the profile starts with)\n"
           "  -s, --start TIME, -t, --end TIME   clip range for every input of convert; TIME is\n"
           "                            [[HH:]MM:]SS with a fraction or not (1:02.5)\n"
           "  -j, --jobs N              convert N files at once, at most one per input\n"
           "                            (default: the usable cores, a quarter more and one)\n"
           "  --replaygain track|album  write ReplayGain tags (against -18 LUFS) into every\n"
           "                            output of convert; album: all FILEs are one album;\n"
           "                            a merged file is tagged as one track\n"
           "  --normalise LUFS          convert to this loudness (-16 portable, -23 broadcast),\n"
           "                            true peaks held at -1 dBTP; merge: each FILE on its own;\n"
           "                            not with -p copy, which keeps the sound as it is\n"
           "  --loudness                info: also measure each file's loudness (EBU R128)\n"
           "  --no-split                encode every file on one encoder, also a long one that\n"
           "                            free cores would encode in parts\n"
           "  --cue                     merge: also write a cue sheet beside the merged file,\n"
           "                            one track per FILE (never over an existing file)\n"
           "  --split-silence[=DB,SECONDS]  convert: each input into parts at its\n"
           "                            silences, stretches at or below DB dBFS (default\n"
           "                            -50) of SECONDS or more (default 2). A part runs\n"
           "                            from the end of one silence to the start of the\n"
           "                            next, keeping 0.25 s of each; the silence before\n"
           "                            the first part and after the last is left out.\n"
           "                            Parts are named as clashes are (name.mp3,\n"
           "                            name(0).mp3, ...). The sound is decoded once first\n"
           "                            to find the silences (a fast pass, no output)\n"
           "  --trim-silence            leave out the silence (at or below -50 dBFS) at\n"
           "                            the start and end of each task, keeping 0.25 s;\n"
           "                            its ends are decoded first to find it\n"
           "  --hidden-track            a cue sheet's sound before track 1 (longer than\n"
           "                            1 s) is converted as track 0, not left out\n"
           "Where outputs go and what they are called:\n"
           "  --next-to-source          each output in its source's folder\n"
           "  --tree ROOT               under -o, the source's folders below ROOT mirrored\n"
           "  -n, --name PATTERN        name from tags: {artist} {albumartist} {album}\n"
           "                            {title} {track} {track:02} {disc} {year} {genre}\n"
           "                            {filename} {part} (a part's number among the parts\n"
           "                            of its file, by time; none for a whole file);\n"
           "                            \"/\" makes subfolders\n"
           "  --missing-tag TEXT        what a missing tag becomes (default: Unknown)\n"
           "  --windows-safe            also replace < > : \" \\ | ? * in names and alter\n"
           "                            device names (CON, NUL, COM1, ...)\n"
           "  --skip-existing           skip a task whose output exists (convert)\n"
           "                            (otherwise a clash is named name(0).ext)\n"
           "  --no-folder-cover         a source without a picture stays without (otherwise\n"
           "                            it takes its folder's cover.jpg, folder.jpg or front.jpg)\n"
           "  --cover-size PIXELS       covers larger than PIXELS on their longer side are\n"
           "                            scaled down to it (default: covers as they are)\n"
           "  --files-from FILE         more inputs, one a line (\"-\": standard input)\n"
           "  -0, --null                the list's names end with NUL (find -print0)\n"
           "  --json                    one JSON object a line per task (or per FILE of info,\n"
           "                            or per action of sync) on stdout\n"
           "Sync (also the profile, -j, --replaygain track, --normalise, -n and the names):\n"
           "  SOURCE's tree mirrored under DEST: converts what has no output yet, and again\n"
           "  what changed (the old output replaced once the new one is whole); copies the\n"
           "  folders' covers; rewrites .m3u/.m3u8 playlists to the outputs. A list of what\n"
           "  it wrote (DEST/.sorvanta-sync) keeps it off every file it did not write or that\n"
           "  changed since.\n"
           "  --copy-as-is EXT,...      copy sources with these extensions as they are\n"
           "                            (mp3,m4a,ogg,opus), not converted\n"
           "  --delete                  remove the outputs whose source is gone, and the\n"
           "                            folders that become empty\n"
           "  --dry-run                 list what would be converted, replaced, copied and\n"
           "                            deleted, with counts, and change nothing\n"
           "  --checksum                a source changed when its content did (read whole),\n"
           "                            not its size or modification time\n"
           "  --name-limit BYTES        cut every folder and file name to BYTES (16 to 255)\n"
           "Ctrl-C or SIGTERM stops the run; a stopped task's output is kept, partial, as\n"
           "name.partial.ext (a sync keeps none: its next run converts that file whole).\n"
           "Exit status: 0 every task completed (or was skipped), 1 a task failed or an\n"
           "input was invalid, 2 usage error, 130 stopped by Ctrl-C (143 by TERM).\n";
}

// Works in three stages: the command word, the options and files, then the rules on which of them
// go together. The first problem found is returned as an error text; an empty error means that the
// line can be used. Options are checked one by one as they are read, but whatever depends on two
// of them waits until the loop has ended, so their order on the command line does not matter.
CommandLineResult parseCommandLine(int argc, char** argv) {
    if (argc < 2)
        return failure("no command given (convert, merge, sync or info)");
    const std::string_view commandText = argv[1];
    CommandLine line;
    if (commandText == "-h" || commandText == "--help")
        return {line, {}};
    if (commandText == "convert")
        line.command = CliCommand::Convert;
    else if (commandText == "merge")
        line.command = CliCommand::Merge;
    else if (commandText == "info")
        line.command = CliCommand::Info;
    else if (commandText == "sync")
        line.command = CliCommand::Sync;
    else
        return failure("unknown command '" + std::string(commandText) +
                       "' (convert, merge, sync or info)");

    // getopt_long reads from argv[optind]; hand it the arguments after the command.
    const int count = argc - 1;
    // Shifted by one, so the command word takes the place of the program's name, which getopt_long
    // skips.
    char** arguments = argv + 1;
    // getopt_long keeps its position in this global, so it is set back for a call that follows an
    // earlier one.
    optind = 1;
    // Keeps getopt_long from printing messages of its own; the cases ':' and default below word
    // them instead.
    opterr = 0;
    // Set by the options that info refuses; --loudness and --json go round it.
    bool optionsGiven = false;
    int placesGiven = 0; // 1: next to the source, 2: a tree, 3: both
    std::string profileText = "mp3";
    SettingsOptions settingsOptions;
    bool syncOptionGiven = false;
    int refusedBySync = 0; // the first option given that a sync does not take
    int choice;
    // The colon that opens the option string makes a missing value come back as ':' instead of
    // '?', so the two errors can be told apart. The letters here and the codes in longOptions end
    // up in the same switch.
    while ((choice = getopt_long(count, arguments, ":o:p:e:b:q:r:c:s:t:j:n:0h", longOptions,
                                 nullptr)) != -1) {
        // optarg is null for an option without a value, which a std::string cannot be built from.
        const std::string value = optarg ? optarg : "";
        switch (choice) {
        case 'h':
            // Ends the parsing at once: an error before --help is still reported, while anything
            // after it is not looked at.
            line.command = CliCommand::Help;
            return {line, {}};
        case 'o':
            if (value.empty())
                return failure("the output folder is empty");
            line.outputFolder = value;
            break;
        case 'p':
            // Only the name is checked here. The profile is looked up again after the loop, so the
            // last -p given decides and settings options may stand before it.
            if (!profileByCommandName(value))
                return failure("unknown profile '" + value + "' (" + profileNames() + ")");
            profileText = value;
            break;
        case 'e':
            settingsOptions.encoder = value;
            break;
        case 'b':
            settingsOptions.bitRate = value;
            break;
        case 'q':
            settingsOptions.quality = value;
            break;
        case 'B':
            settingsOptions.bits = value;
            break;
        case 'r':
            settingsOptions.sampleRate = value;
            break;
        case 'c':
            settingsOptions.channels = value;
            break;
        case 's':
        case 't':
            // The text is kept rather than the number. The comparison of start and end after the
            // loop reads it again without a check, relying on this one having refused everything
            // that is no time.
            if (!commandLineSeconds(value))
                return failure("'" + value + "' is not a time [[HH:]MM:]SS[.fraction]");
            // Beyond what a stream's time stamps hold.
            if (*commandLineSeconds(value) >= 9.2e18)
                return failure("the time '" + value + "' is out of range");
            (choice == 's' ? line.startText : line.endText) = value;
            break;
        case 'j': {
            // At most four digits, so stoi can neither overflow nor meet anything else. Text that
            // is no number becomes 0 and is refused together with a typed "0", which leaves 0 in
            // line.jobs to mean that -j was not given.
            const bool digits = !value.empty() && value.size() <= 4 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            line.jobs = digits ? std::stoi(value) : 0;
            if (line.jobs < 1)
                return failure("'" + value + "' is not a number of jobs from 1 to 9999");
            break;
        }
        case kLoudnessOption:
            // The `continue` goes on with the next option without reaching `optionsGiven = true`
            // below the switch, the flag by which info refuses options. The other commands refuse
            // showLoudness after the loop.
            line.showLoudness = true;
            continue; // the one option info takes
        case kReplayGainOption:
            if (value != "track" && value != "album")
                return failure("unknown ReplayGain kind '" + value + "' (track or album)");
            line.replayGain = true;
            // Assigned both ways, so of two --replaygain options the last one decides.
            line.albumGain = value == "album";
            break;
        case kNormaliseOption:
            line.normaliseLufs = loudnessTarget(value);
            if (!line.normaliseLufs)
                return failure("'" + value + "' is not a loudness in LUFS from -70 to 0");
            break;
        case kNoSplitOption:
            line.split = false;
            break;
        case kCueOption:
            line.rules.cueSheet = true;
            break;
        case kSplitSilenceOption:
            line.splitSilence = silenceRule(value);
            if (!line.splitSilence)
                return failure("'" + value +
                               "' is not a silence DB[,SECONDS] (-100 to 0 dB, 0.1 to 3600 s)");
            break;
        case kTrimSilenceOption:
            line.trimSilence = true;
            break;
        case kHiddenTrackOption:
            line.hiddenTrack = true;
            break;
        case 'N':
            line.rules.place = OutputPlace::nextToSource;
            break;
        case 'T':
            if (value.empty())
                return failure("the tree root is empty");
            // A --next-to-source given as well would be overwritten here, or overwrite this.
            // placesGiven remembers both, so the pair is refused after the loop whatever the
            // order.
            line.rules.place = OutputPlace::sourceTree;
            line.rules.treeRoot = value;
            break;
        case 'n':
            // The text of patternError completes the sentence after "has"; empty text means that
            // the pattern can be used. Testing it here reports a bad pattern before any file is
            // touched.
            if (std::string error = patternError(value); !error.empty())
                return failure("the name pattern '" + value + "' has " + error);
            line.rules.namePattern = value;
            break;
        case 'M':
            line.rules.missingTag = value;
            break;
        case 'W':
            line.rules.windowsSafe = true;
            break;
        case 'S':
            line.rules.skipExisting = true;
            break;
        case kNoFolderCoverOption:
            line.rules.covers.fromFolder = false;
            break;
        case kCoverSizeOption: {
            // Five digits at most keep stoi within its range. Text that is no number becomes 0 and
            // falls under the lower limit of 16, as "8" does, so one message covers both.
            const bool digits = !value.empty() && value.size() <= 5 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            line.rules.covers.largest = digits ? std::stoi(value) : 0;
            if (line.rules.covers.largest < 16)
                return failure("'" + value + "' is not a cover size from 16 to 99999 pixels");
            break;
        }
        case 'F':
            if (value.empty())
                return failure("the list of files is empty");
            line.filesFrom = value;
            break;
        case '0':
            line.nulSeparated = true;
            break;
        case 'J':
            line.json = true;
            continue; // info takes it too
        case kCopyAsIsOption: {
            const auto extensions = extensionList(value);
            if (!extensions)
                return failure("'" + value + "' is not a list of extensions (mp3,m4a,ogg,opus)");
            line.copyAsIs = *extensions;
            // This flag lets the other commands refuse the options meant for sync with a single
            // test after the loop. A new option for sync alone has to set it too.
            syncOptionGiven = true;
            break;
        }
        case kDeleteOption:
            line.deleteGone = true;
            syncOptionGiven = true;
            break;
        case kDryRunOption:
            line.dryRun = true;
            syncOptionGiven = true;
            break;
        case kChecksumOption:
            line.checksum = true;
            syncOptionGiven = true;
            break;
        case kNameLimitOption: {
            // Three digits allow up to 999, so the upper limit is still needed: "256" is refused
            // there, "15" and "abc" (read as 0) by the lower one.
            const bool digits = !value.empty() && value.size() <= 3 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            line.nameLimit = digits ? std::stoul(value) : 0;
            if (line.nameLimit < 16 || line.nameLimit > 255)
                return failure("'" + value + "' is not a name length from 16 to 255 bytes");
            syncOptionGiven = true;
            break;
        }
        case ':':
            // optind already points past the option, so the word before it is the one that lacks
            // its value.
            return failure(std::string("option ") + arguments[optind - 1] + " needs a value");
        default:
            // For an unknown letter optopt holds that letter, which is more exact than the word,
            // as letters can be joined: in "-0x" it is the x. For an unknown long name optopt is 0
            // and the whole word is shown.
            if (optopt != 0)
                return failure(std::string("unknown option -") + static_cast<char>(optopt));
            return failure(std::string("unknown option ") + arguments[optind - 1]);
        }
        // Reached by each option that leaves the switch with `break`, but not by those that use
        // `continue`.
        optionsGiven = true;
        // Adds up as bits: 1 | 2 is 3, while a repeated --tree stays at 2. The value 3 therefore
        // means that both kinds were given, not that one was given twice.
        placesGiven |= choice == 'N' ? 1 : choice == 'T' ? 2 : 0;
        // Collected rather than reported at once, so the message about sync comes after those for
        // faulty values. The first such option is kept, to be named in that message.
        if (!refusedBySync && std::find(std::begin(kSyncRefuses), std::end(kSyncRefuses), choice) !=
                                  std::end(kSyncRefuses))
            refusedBySync = choice;
    }
    // GNU getopt_long moves the words that are no options behind the others while it reads, so
    // options may stand between files. The files keep their order among themselves, which merge
    // depends on. Everything after "--" counts as a file.
    for (int i = optind; i < count; ++i)
        line.files.emplace_back(arguments[i]);

    // info returns from here, before any settings are read, so the checks further down concern the
    // other commands alone.
    if (line.command == CliCommand::Info) {
        if (optionsGiven)
            return failure("info takes no options but --loudness and --json");
        if (line.files.empty())
            return failure("info needs at least one FILE");
        return {line, {}};
    }
    if (syncOptionGiven && line.command != CliCommand::Sync)
        return failure("--copy-as-is, --delete, --dry-run, --checksum and --name-limit apply to "
                       "sync only");
    if (line.command == CliCommand::Sync) {
        // The long name is looked up by its code, so the message reads "--output" also when -o was
        // typed. The result of the search is used without a check: a code added to kSyncRefuses
        // must have an entry in longOptions.
        if (refusedBySync) {
            const auto named =
                std::find_if(std::begin(longOptions), std::end(longOptions),
                             [&](const struct option& o) { return o.val == refusedBySync; });
            return failure(std::string("--") + named->name +
                           " does not apply to sync: it mirrors SOURCE under DEST");
        }
        if (line.files.size() != 2)
            return failure("sync needs a SOURCE folder and a DEST folder");
        // A gain per track remains allowed, as it needs no other file than the one converted.
        if (line.albumGain)
            return failure("--replaygain album does not apply to sync: it converts only what "
                           "changed, so an album would be a different set of files each time");
    }
    // Runs once the loop is over, when the last -p is known. The lookup is dereferenced because
    // profileText is either the default "mp3" or a name that case 'p' has checked.
    if (std::string error =
            readSettingsOptions(*profileByCommandName(profileText), settingsOptions, line);
        !error.empty())
        return failure(error);
    if (line.command == CliCommand::Merge && (line.startText || line.endText))
        return failure("-s and -t apply to convert only");
    if (line.command == CliCommand::Merge && line.jobs != 0)
        return failure("-j applies to convert only; a merge writes its inputs in order");
    // Commands other than info arrive here, so the flag alone is enough for the test.
    if (line.showLoudness)
        return failure("--loudness applies to info only");
    if (line.normaliseLufs && profileByCommandName(profileText)->profileId == kProfileCopy)
        return failure("--normalise cannot apply to the copy profile: its sound is copied as it "
                       "is, not re-encoded");
    if (placesGiven == 3)
        return failure("--next-to-source and --tree exclude each other");
    if (line.nulSeparated && !line.filesFrom)
        return failure("-0 applies to --files-from");
    // In effect this catches convert, since sync has already refused --cue through kSyncRefuses.
    if (line.command != CliCommand::Merge && line.rules.cueSheet)
        return failure("--cue applies to merge only");
    if (line.command == CliCommand::Merge && line.splitSilence)
        return failure("--split-silence applies to convert only");
    if (line.command == CliCommand::Merge && line.rules.skipExisting)
        return failure("--skip-existing applies to convert only");
    // Without -s the clip starts at 0, so "-t 0" is refused. Times are compared as seconds and not
    // as text: "-s 1:00 -t 60" is 60 against 60, an empty range, and is refused as well.
    if (line.endText && *commandLineSeconds(*line.endText) <=
                            (line.startText ? *commandLineSeconds(*line.startText) : 0))
        return failure("the end time must come after the start time");
    // With --files-from the inputs may all come from that list, which has not been read at this
    // point, so an empty `files` is no error then.
    if (line.command == CliCommand::Convert && line.files.empty() && !line.filesFrom)
        return failure("convert needs at least one FILE");
    // One cue sheet is several inputs already: its tracks.
    const bool several =
        line.files.size() >= 2 ||
        (line.files.size() == 1 && line.files[0].size() > 4 &&
         strcasecmp(line.files[0].c_str() + line.files[0].size() - 4, ".cue") == 0);
    // A single cue sheet passes, its ending compared without regard to case ("Album.CUE"). With
    // --files-from the number of inputs is still unknown here, so the rule of two or more is not
    // applied.
    if (line.command == CliCommand::Merge && !several && !line.filesFrom)
        return failure("merge needs two or more FILEs");
    return {line, {}};
}
