// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "OutputProfile.h"
#include "TimeText.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 10> bitRates{"32",  "48",  "64",  "80",  "96",
                                                    "128", "160", "192", "256", "320"};
constexpr std::array<std::string_view, 5> sampleRates{"22050", "24000", "32000", "44100", "48000"};

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& values, std::string_view value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// HH:MM:SS with digits only; the hours may have more than two digits.
bool isTimeText(std::string_view text) {
    int colons = 0;
    bool digitsInField = false;
    for (char c : text) {
        if (c == ':') {
            if (!digitsInField)
                return false;
            ++colons;
            digitsInField = false;
        } else if (c >= '0' && c <= '9') {
            digitsInField = true;
        } else {
            return false;
        }
    }
    return colons == 2 && digitsInField;
}

const option longOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"profile", required_argument, nullptr, 'p'},
    {"encoder", required_argument, nullptr, 'e'},
    {"bitrate", required_argument, nullptr, 'b'},
    {"sample-rate", required_argument, nullptr, 'r'},
    {"channels", required_argument, nullptr, 'c'},
    {"start", required_argument, nullptr, 's'},
    {"end", required_argument, nullptr, 't'},
    {"jobs", required_argument, nullptr, 'j'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

CommandLineResult failure(std::string error) {
    return {CommandLine{}, std::move(error)};
}

} // namespace

const char* usageText() {
    return "Usage:\n"
           "  sorvanta-cli convert [options] FILE...   one output per input\n"
           "  sorvanta-cli merge   [options] FILE...   all inputs, in order, into one output\n"
           "  sorvanta-cli info FILE...                the media information of each file\n"
           "Options:\n"
           "  -o, --output DIR        output folder (default: the current folder); merge creates "
           "it,\n"
           "                          convert refuses a missing folder\n"
           "  -p, --profile mp3|wma   output profile (default mp3)\n"
           "  -e, --encoder NAME      MP3, WMA7 or WMA8 (default: the profile's encoder)\n"
           "  -b, --bitrate KBPS      32 48 64 80 96 128 160 192 256 320 (default 128)\n"
           "  -r, --sample-rate HZ    22050 24000 32000 44100 48000 (default 44100)\n"
           "  -c, --channels N        1 or 2 (default 2)\n"
           "  -s, --start HH:MM:SS, -t, --end HH:MM:SS   clip range for every input of convert\n"
           "  -j, --jobs N            convert N files at once (default: one per core)\n"
           "Exit status: 0 every task completed, 1 a task failed or an input was invalid,\n"
           "2 usage error.\n";
}

CommandLineResult parseCommandLine(int argc, char** argv) {
    if (argc < 2)
        return failure("no command given (convert, merge or info)");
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
    else
        return failure("unknown command '" + std::string(commandText) +
                       "' (convert, merge or info)");

    // getopt_long reads from argv[optind]; hand it the arguments after the command.
    const int count = argc - 1;
    char** arguments = argv + 1;
    optind = 1;
    opterr = 0;
    bool optionsGiven = false;
    std::string profileText = "mp3";
    int choice;
    while ((choice = getopt_long(count, arguments, ":o:p:e:b:r:c:s:t:j:h", longOptions, nullptr)) !=
           -1) {
        const std::string value = optarg ? optarg : "";
        switch (choice) {
        case 'h':
            line.command = CliCommand::Help;
            return {line, {}};
        case 'o':
            if (value.empty())
                return failure("the output folder is empty");
            line.outputFolder = value;
            break;
        case 'p':
            if (value != "mp3" && value != "wma")
                return failure("unknown profile '" + value + "' (mp3 or wma)");
            profileText = value;
            break;
        case 'e':
            if (value != "MP3" && value != "WMA7" && value != "WMA8")
                return failure("unknown encoder '" + value + "' (MP3, WMA7 or WMA8)");
            line.encoderText = value;
            break;
        case 'b':
            if (!oneOf(bitRates, value))
                return failure("unsupported bit rate '" + value +
                               "' (32 48 64 80 96 128 160 192 256 320)");
            line.bitRateText = value + " kbps";
            break;
        case 'r':
            if (!oneOf(sampleRates, value))
                return failure("unsupported sample rate '" + value +
                               "' (22050 24000 32000 44100 48000)");
            line.sampleRateText = value + " Hz";
            break;
        case 'c':
            if (value == "1")
                line.channelText = "1 Channel Mono";
            else if (value == "2")
                line.channelText = "2 Channel Stereo";
            else
                return failure("unsupported channel count '" + value + "' (1 or 2)");
            break;
        case 's':
        case 't':
            if (!isTimeText(value))
                return failure("'" + value + "' is not a time HH:MM:SS");
            if (secondsFromTimeText(value) == INT64_MAX)
                return failure("the time '" + value + "' is out of range");
            (choice == 's' ? line.startText : line.endText) = value;
            break;
        case 'j': {
            const bool digits = !value.empty() && value.size() <= 4 &&
                                value.find_first_not_of("0123456789") == std::string::npos;
            line.jobs = digits ? std::stoi(value) : 0;
            if (line.jobs < 1)
                return failure("'" + value + "' is not a number of jobs from 1 to 9999");
            break;
        }
        case ':':
            return failure(std::string("option ") + arguments[optind - 1] + " needs a value");
        default:
            if (optopt != 0)
                return failure(std::string("unknown option -") + static_cast<char>(optopt));
            return failure(std::string("unknown option ") + arguments[optind - 1]);
        }
        optionsGiven = true;
    }
    for (int i = optind; i < count; ++i)
        line.files.emplace_back(arguments[i]);

    line.profilePosition = profileText == "wma" ? 1 : 0;
    if (line.command == CliCommand::Info) {
        if (optionsGiven)
            return failure("info takes no options");
        if (line.files.empty())
            return failure("info needs at least one FILE");
        return {line, {}};
    }
    if (!line.encoderText.empty()) {
        const OutputProfile* profile = profileAtPosition(line.profilePosition);
        const auto& encoders = profile->encoders;
        if (std::find(encoders.begin(), encoders.end(), line.encoderText) == encoders.end())
            return failure("encoder " + line.encoderText + " does not belong to the " +
                           profileText + " profile");
    }
    if (line.command == CliCommand::Merge && (line.startText || line.endText))
        return failure("-s and -t apply to convert only");
    if (line.command == CliCommand::Merge && line.jobs != 0)
        return failure("-j applies to convert only; a merge writes its inputs in order");
    if (line.endText && secondsFromTimeText(*line.endText) <=
                            (line.startText ? secondsFromTimeText(*line.startText) : 0))
        return failure("the end time must come after the start time");
    if (line.command == CliCommand::Convert && line.files.empty())
        return failure("convert needs at least one FILE");
    if (line.command == CliCommand::Merge && line.files.size() < 2)
        return failure("merge needs two or more FILEs");
    return {line, {}};
}
