#include <kelmo/audio/Music.hpp>

#include "ErrLine.hpp"
#include "Frames.hpp"
#include "decoders/SoundSources.hpp"

#include <algorithm>
#include <mutex>

namespace kx
{
struct Music::Decoding
{
    std::unique_ptr<priv::SoundSource> source;
    std::unique_ptr<priv::SoundDecoder> decoder;
    priv::SoundInfo info;
    std::vector<std::int16_t> chunk;
    std::uint64_t nextFrame = 0;
    // The loop's frames, set by the application and read by the worker.
    mutable std::mutex loopMutex;
    std::uint64_t loopStart = 0;
    std::uint64_t loopEnd = 0;
};

Music::Music() = default;

Music::~Music()
{
    stop();
}

bool Music::openFromFile(const std::string& path)
{
    stop();
    auto file = std::make_unique<priv::FileSoundSource>(path);
    if (!file->isOpen())
    {
        priv::ErrLine() << "Failed to open the music file \"" << path << "\"";
        return false;
    }
    auto opened = std::make_unique<Decoding>();
    opened->source = std::move(file);
    return open(std::move(opened));
}

bool Music::openFromMemory(const void* data, std::size_t size)
{
    stop();
    auto opened = std::make_unique<Decoding>();
    opened->source = std::make_unique<priv::MemorySoundSource>(data, size);
    return open(std::move(opened));
}

bool Music::open(std::unique_ptr<Decoding> opened)
{
    opened->decoder = priv::makeSoundDecoder(*opened->source);
    if (!opened->decoder || !opened->decoder->open(*opened->source, opened->info))
        return false;
    opened->loopEnd = opened->info.frameCount;
    // Chunks of a tenth of a second.
    opened->chunk.resize(std::max(opened->info.sampleRate / 10, 1u) * opened->info.channelCount);
    decoding = std::move(opened);
    initialize(decoding->info.channelCount, decoding->info.sampleRate);
    return true;
}

Time Music::getDuration() const
{
    return decoding ? priv::timeFromFrames(decoding->info.frameCount, decoding->info.sampleRate)
                    : Time::zero;
}

void Music::setLoopPoints(const Span& points)
{
    if (!decoding)
        return;
    const unsigned rate = decoding->info.sampleRate;
    const std::uint64_t total = decoding->info.frameCount;
    std::uint64_t start = std::min(priv::framesFromTime(points.offset, rate), total);
    std::uint64_t end = std::min(start + priv::framesFromTime(points.length, rate), total);
    if (end <= start)
    {
        start = 0;
        end = total;
    }
    const std::lock_guard<std::mutex> guard(decoding->loopMutex);
    decoding->loopStart = start;
    decoding->loopEnd = end;
}

Music::Span Music::getLoopPoints() const
{
    if (!decoding)
        return Span{};
    const unsigned rate = decoding->info.sampleRate;
    const std::lock_guard<std::mutex> guard(decoding->loopMutex);
    return Span{priv::timeFromFrames(decoding->loopStart, rate),
                priv::timeFromFrames(decoding->loopEnd - decoding->loopStart, rate)};
}

bool Music::onGetData(Chunk& data)
{
    Decoding& d = *decoding;
    const unsigned channels = d.info.channelCount;
    std::uint64_t end = d.info.frameCount;
    if (getLoop())
    {
        const std::lock_guard<std::mutex> guard(d.loopMutex);
        // Past the loop's end (moved there by a seek), play to the music's end.
        if (d.nextFrame < d.loopEnd)
            end = d.loopEnd;
    }
    const std::size_t wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(d.chunk.size() / channels, end - std::min(d.nextFrame, end)));
    const std::size_t got = wanted ? d.decoder->read(d.chunk.data(), wanted) : 0;
    d.nextFrame += got;
    data.samples = d.chunk.data();
    data.sampleCount = got * channels;
    if (d.decoder->failed())
    {
        priv::ErrLine() << "Failed to decode the music after frame " << d.nextFrame
                        << "; it stops there";
        endWithError();
        return false;
    }
    return got == wanted && d.nextFrame < end;
}

void Music::onSeek(Time offset)
{
    Decoding& d = *decoding;
    d.nextFrame = std::min(priv::framesFromTime(offset, d.info.sampleRate), d.info.frameCount);
    if (!d.decoder->seek(d.nextFrame))
        d.nextFrame = d.info.frameCount; // nothing more can be read
}

std::int64_t Music::onLoop()
{
    std::uint64_t start = 0;
    {
        const std::lock_guard<std::mutex> guard(decoding->loopMutex);
        start = decoding->loopStart;
    }
    decoding->nextFrame = start;
    if (!decoding->decoder->seek(start))
        return -1;
    return static_cast<std::int64_t>(start);
}

} // namespace kx
