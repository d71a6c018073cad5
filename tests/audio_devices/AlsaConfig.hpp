// A private ALSA configuration for the device tests: ALSA_CONFIG_PATH names a
// file of the test's own in place of the system's, so that "default" is
// what the test says (ALSA's file plugin, or nothing at all).
#pragma once

#include <string>

namespace audiotest
{

enum class FileOutput
{
    RawFloat,     // the samples as the device writes them, float accepted
    Int16Wav,     // a WAV file, the device offered integer formats only
    NoDefaultPcm, // no "default" device at all
};

// Writes the configuration to `configPath` and points ALSA at it; with a
// file output, the device's samples go to `outputPath`.
void useAlsaConfig(const std::string& configPath, FileOutput output, const std::string& outputPath);

// Writes a configuration whose "default" is the tests' own output (the
// plugin KelmoTestPcm.c), given `options` (its configuration lines), and
// points ALSA at it.
void useTestPcm(const std::string& configPath, const std::string& options);

} // namespace audiotest
