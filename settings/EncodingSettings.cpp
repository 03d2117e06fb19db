// SPDX-License-Identifier: GPL-3.0-or-later
#include "EncodingSettings.h"

#include "ConversionSettings.h"
#include "IniFile.h"
#include "OutputProfile.h"
#include "SavedDialogChoices.h"
#include "SettingsLists.h"

#include <algorithm>
#include <string>

namespace {

// Keeps the encoding choices in the settings file and puts them back into the record at start.
// Reading treats the file as untrusted text: a value is checked before it reaches the record, and
// one that fails leaves the field alone. A remembered profile is selected first, then the dialog's
// texts for it are laid over its defaults. Writing goes entry by entry, since each setValue call
// replaces the whole file.
constexpr char kSection[] = "Encoding";
// Same order as the field and text arrays below, which are paired with these keys by index.
constexpr const char* kTextKeys[] = {"Encoder", "BitRate", "SampleRate", "Channels"};

// An item the list offers; an empty text for a list the encoder does not fill (WAV has no
// bit rates to choose).
bool offeredBy(std::span<const std::string_view> items, const std::string& text) {
    return items.empty() ? text.empty() : SettingsLists::offered(items, text).has_value();
}

// The dialog's texts remembered for `profile`, when the dialog offers each of them.
std::optional<SavedDialogChoices> offeredTexts(const IniFile& file, const OutputProfile& profile) {
    SavedDialogChoices texts;
    std::string* fields[] = {&texts.encoderText, &texts.audioBitRateText, &texts.sampleRateText,
                             &texts.channelText};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        std::optional<std::string> value = file.value(kSection, kTextKeys[i]);
        if (!value)
            return std::nullopt;
        *fields[i] = std::move(*value);
    }
    // The encoder text picks the lists the other three are checked against, so it has to be read
    // before them.
    const SettingsLists::EncoderLists* lists = SettingsLists::encoderLists(texts.encoderText);
    if (!lists || !SettingsLists::offered(profile.encoders, texts.encoderText) ||
        !offeredBy(lists->bitRates, texts.audioBitRateText) ||
        !offeredBy(lists->sampleRates, texts.sampleRateText) ||
        !offeredBy(lists->channels, texts.channelText))
        return std::nullopt;
    return texts;
}

} // namespace

void readEncodingSettings(const IniFile& file, ConversionSettings& settings) {
    const std::optional<std::string> split = file.value("Encoding", "SplitLongFiles");
    if (split == "0")
        settings.splitLongFiles = false;
    else if (split == "1")
        settings.splitLongFiles = true;
    const std::optional<std::string> jobs = file.value("Encoding", "Jobs");
    // At most two digits, so std::stoi can neither throw nor overflow: "64" is taken, "65" fails
    // the limit below, and "007" or "-1" never gets that far.
    if (jobs && !jobs->empty() && jobs->size() <= 2 &&
        jobs->find_first_not_of("0123456789") == std::string::npos) {
        const int value = std::stoi(*jobs);
        if (value <= kMostJobs)
            settings.jobs = value;
    }
}

bool writeEncodingJobs(const IniFile& file, int jobs) {
    return file.setValue(kSection, "Jobs", std::to_string(jobs));
}

int readEncodingChoices(const IniFile& file, ConversionSettings& settings,
                        SavedDialogChoices& saved) {
    const std::optional<std::string> name = file.value(kSection, "Profile");
    const OutputProfile* profile = name ? profileByCommandName(*name) : nullptr;
    if (!profile || !selectProfileAt(settings, profile->selectorPosition))
        return -1;
    // Comes after the profile, whose selection would otherwise overwrite the audio values accepted
    // here.
    if (const std::optional<SavedDialogChoices> texts = offeredTexts(file, *profile))
        acceptDialogChoices(*texts, settings, saved);
    return profile->selectorPosition;
}

bool writeEncodingChoices(const IniFile& file, const ConversionSettings& settings,
                          const SavedDialogChoices* shown) {
    const OutputProfile* profile = profileById(settings.profileId);
    if (!profile)
        return false;
    // One read serves all five comparisons. It may go stale as entries are written, but each key
    // is compared only once.
    const IniFile now = file.snapshot();
    const auto set = [&](const char* key, std::string_view value) {
        // An absent entry compares unequal even to an empty text, so it is written too.
        return now.value(kSection, key) == value || file.setValue(kSection, key, value);
    };
    const std::string none;
    const std::string* texts[] = {&none, &none, &none, &none};
    if (shown) {
        texts[0] = &shown->encoderText;
        texts[1] = &shown->audioBitRateText;
        texts[2] = &shown->sampleRateText;
        texts[3] = &shown->channelText;
    }
    bool written = set("Profile", profile->commandName);
    // Stops at the first failed write; entries written before it stay in the file.
    for (std::size_t i = 0; i < std::size(kTextKeys); ++i)
        written = written && set(kTextKeys[i], *texts[i]);
    return written;
}
