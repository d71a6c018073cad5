/*
 * Writes a small ALSA configuration file and makes the process use it, so that a test decides what
 * "default" opens. Both entry points write the file first, then switch ALSA to it; the switch is
 * process-wide, so call them before opening the device.
 */
#include "AlsaConfig.hpp"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <fstream>

namespace audiotest
{

namespace
{
std::string configText(FileOutput output, const std::string& outputPath)
{
    switch (output)
    {
    case FileOutput::RawFloat:
        return "pcm.default {\n"
               "    type file\n"
               "    slave.pcm { type null }\n"
               "    file \"" +
               outputPath +
               "\"\n"
               "    format raw\n"
               "}\n";
    case FileOutput::Int16Wav:
        // The conversion plugin's client side takes integers only, so the
        // device cannot choose float.
        return "pcm.default {\n"
               "    type file\n"
               "    slave.pcm { type lfloat slave { pcm { type null } format FLOAT_LE } }\n"
               "    file \"" +
               outputPath +
               "\"\n"
               "    format wav\n"
               "}\n";
    case FileOutput::NoDefaultPcm:
        break;
    }
    // Only an unrelated name is defined, so "default" cannot be found; `outputPath` goes unused.
    return "pcm.nothing { type null }\n";
}

} // namespace

namespace
{
void pointAlsaAt(const std::string& configPath)
{
    // The 1 replaces a path set by an earlier call.
    setenv("ALSA_CONFIG_PATH", configPath.c_str(), 1);
    // ALSA keeps the configuration it read; the next open reads the new one.
    snd_config_update_free_global();
}

} // namespace

void useTestPcm(const std::string& configPath, const std::string& options)
{
    // The temporary stream closes as this statement ends, so the file is complete before ALSA is
    // pointed at it. `options` lands inside the pcm.default block.
    std::ofstream(configPath) << "pcm_type.kelmotest { lib \"" KELMO_TEST_PCM_PLUGIN "\" }\n"
                                 "pcm.default {\n"
                                 "    type kelmotest\n"
                              << options << "\n}\n";
    pointAlsaAt(configPath);
}

void useAlsaConfig(const std::string& configPath, FileOutput output, const std::string& outputPath)
{
    std::ofstream(configPath) << configText(output, outputPath);
    pointAlsaAt(configPath);
}

} // namespace audiotest
