// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of sorvanta-cli, read into plain values; the values keep the
// texts the user typed so that they go through the settings rules like dialog texts.

#include "OutputRules.h"
#include "SilenceFinder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CliCommand { Help, Convert, Merge, Info, Sync };

struct CommandLine {
    CliCommand command = CliCommand::Help;
    std::string outputFolder = ".";
    int profilePosition = 0; // position in the profile selector: 0 MP3, 1 WMA
    // The settings dialog's texts: the profile's encoder and defaults unless an option
    // picked another item of the dialog's lists.
    std::string encoderText = "MP3";
    std::string bitRateText = "128 kbps";
    std::string sampleRateText = "44100 Hz";
    std::string channelText = "2 Channel Stereo";
    std::optional<std::string> startText;
    std::optional<std::string> endText;
    int jobs = 0; // tasks converted at once; 0: defaultJobs()
    // Loudness: info measures it; convert writes ReplayGain tags (album: every FILE of the
    // run is one album) and normalises to a target in LUFS.
    bool showLoudness = false;
    bool replayGain = false;
    bool albumGain = false;
    std::optional<double> normaliseLufs;
    bool split = true; // a long input may be encoded on several cores
    // Convert: each input into parts at its silences, found by a decode pass first.
    std::optional<SilenceRule> splitSilence;
    bool trimSilence = false; // each task's range narrowed to its sound
    bool hiddenTrack = false; // a cue sheet's sound before track 1 as track 0
    OutputRules rules;
    // A list of inputs to read ("-": standard input), one a line or, with nulSeparated,
    // ended by NUL bytes; its inputs come after those of `files`.
    std::optional<std::string> filesFrom;
    bool nulSeparated = false;
    bool json = false; // one JSON object a line per task instead of the human lines
    // sync SOURCE DEST: files holds the two folders.
    std::vector<std::string> copyAsIs; // lower-case extensions copied as they are
    bool deleteGone = false;
    bool dryRun = false;
    bool checksum = false;
    std::size_t nameLimit = 255;    // bytes per name part
    std::vector<std::string> files; // files and folders, a folder for its media files
};

struct CommandLineResult {
    CommandLine commandLine;
    std::string error; // one line; empty when the command line is usable
};

CommandLineResult parseCommandLine(int argc, char** argv);

// The seconds of a time given to -s or -t, or nothing when the text is not one.
std::optional<double> commandLineSeconds(std::string_view text);

std::string usageText();
