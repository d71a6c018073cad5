#include "VorbisDecoder.hpp"

#include "OggPage.hpp"
#include "StbVorbis.h"
#include "VorbisChecks.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "../ErrLine.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace kx::priv
{
namespace
{
// All the decoder's memory: its tables, its buffers and its scratch space
// for a packet. A file that needs more is refused (a legitimate stereo
// file needs a few hundred kilobytes).
constexpr std::size_t arenaBytes = 4u << 20;
// Frames beyond this are taken as a lie of the file's last page.
constexpr std::uint64_t maxFrames = std::uint64_t{1} << 40;

struct StbVorbisCloser
{
    void operator()(stb_vorbis* vorbis) const { stb_vorbis_close(vorbis); }
};

std::int16_t toInt16(float sample)
{
    float scaled = sample * 32768.0f;
    if (std::isnan(scaled))
        return 0;
    if (scaled < -32768.0f)
        scaled = -32768.0f;
    else if (scaled > 32767.0f)
        scaled = 32767.0f;
    return static_cast<std::int16_t>(std::lrintf(scaled));
}

class VorbisDecoder final : public SoundDecoder
{
public:
    bool open(SoundSource& source, SoundInfo& info) override;
    std::size_t read(std::int16_t* out, std::size_t frames) override;
    bool seek(std::uint64_t frame) override;
    bool failed() const override { return failed_; }

private:
    bool refuse(const char* reason);
    void fail(const char* reason);
    std::uint64_t measureFrames();
    const char* startDecoder();
    bool restart();
    bool feedPage();
    bool decodeNextPacket();
    std::size_t skip(std::uint64_t frames);

    SoundSource* source_ = nullptr;
    VorbisHeaders headers_;
    std::uint64_t audioStart_ = 0;
    std::uint64_t frameCount_ = 0;
    const char* scanDamage_ = nullptr; // why the pages end before the stream does
    std::vector<char> arena_;
    std::unique_ptr<stb_vorbis, StbVorbisCloser> vorbis_;
    std::vector<std::uint8_t> input_; // pages pushed, from the first byte not yet used
    std::vector<std::int16_t> decoded_;
    std::size_t decodedAt_ = 0; // samples of decoded_ already given out
    std::uint32_t lastSequence_ = 0;
    std::uint64_t position_ = 0; // frames given out
    bool sourceEnded_ = false;
    bool failed_ = false;
};

bool VorbisDecoder::refuse(const char* reason)
{
    ErrLine() << "Failed to read Ogg Vorbis data. Reason: " << reason;
    return false;
}

void VorbisDecoder::fail(const char* reason)
{
    if (failed_)
        return;
    ErrLine() << "Failed to decode Ogg Vorbis data, the sound ends here. Reason: " << reason;
    failed_ = true;
}

bool VorbisDecoder::open(SoundSource& source, SoundInfo& info)
{
    source_ = &source;
    if (const char* refusal = readVorbisHeaders(source, headers_))
        return refuse(refusal);
    audioStart_ = source.tell();
    frameCount_ = measureFrames();
    if (!source.seek(audioStart_))
        return refuse("the file cannot be read again from its first sound page");

    arena_.assign(arenaBytes, 0);
    if (const char* refusal = startDecoder())
        return refuse(refusal);
    info.frameCount = frameCount_;
    info.channelCount = headers_.channelCount;
    info.sampleRate = headers_.sampleRate;
    return true;
}

// The granule position of the stream's last page, found by reading the
// page headers alone (the bodies are skipped); the pages themselves are
// checked when they are decoded. Damage that ends the pages before the end
// of the stream is kept, to be reported once the frames before it are out.
std::uint64_t VorbisDecoder::measureFrames()
{
    std::uint64_t frames = 0;
    std::uint8_t header[27];
    std::uint8_t segments[255];
    for (;;)
    {
        const std::size_t got = source_->read(header, sizeof header);
        if (got == 0 && !source_->error())
            break;
        scanDamage_ = "truncated Ogg page";
        if (got != sizeof header)
            break;
        scanDamage_ = "no Ogg page where one should start";
        if (std::memcmp(header, "OggS", 4) != 0)
            break;
        scanDamage_ = "truncated Ogg page";
        if (source_->read(segments, header[26]) != header[26])
            break;
        std::uint64_t body = 0;
        for (unsigned i = 0; i < header[26]; ++i)
            body += segments[i];
        const std::uint64_t next = source_->tell() + body;
        if (next > source_->size() || !source_->seek(next))
            break;
        scanDamage_ = nullptr;
        std::uint64_t granule = 0;
        std::uint32_t serial = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | header[6 + i];
        for (int i = 3; i >= 0; --i)
            serial = serial << 8 | header[14 + i];
        // A granule of all ones marks a page on which no packet ends.
        if (serial == headers_.serial && granule != ~std::uint64_t{0} && granule <= maxFrames)
            frames = granule;
        if (header[5] & OggPage::lastOfStream)
            break;
    }
    return frames;
}

bool VorbisDecoder::feedPage()
{
    if (sourceEnded_)
        return false;
    OggPage page;
    const char* refusal = nullptr;
    switch (readOggPage(*source_, page, refusal))
    {
    case PageRead::End:
        sourceEnded_ = true;
        return false;
    case PageRead::Refused:
        fail(refusal);
        return false;
    case PageRead::Read:
        break;
    }
    if (page.serial != headers_.serial || page.sequence != lastSequence_ + 1)
    {
        fail("Ogg page out of sequence or of another stream");
        return false;
    }
    lastSequence_ = page.sequence;
    if (page.flags & OggPage::lastOfStream)
        sourceEnded_ = true; // what follows is another stream
    input_.insert(input_.end(), page.bytes.begin(), page.bytes.end());
    return true;
}

// Decodes packets until one gives samples; false at the end of the stream
// or on an error (then failed() is true).
bool VorbisDecoder::decodeNextPacket()
{
    while (!failed_)
    {
        // The decoder is never given an empty block (a null pointer).
        if (input_.empty() && !feedPage())
            return false;
        int channels = 0;
        float** output = nullptr;
        int samples = 0;
        const int used = stb_vorbis_decode_frame_pushdata(vorbis_.get(), input_.data(),
                                                          static_cast<int>(input_.size()),
                                                          &channels, &output, &samples);
        const int error = stb_vorbis_get_error(vorbis_.get());
        if (error != VORBIS__no_error && error != VORBIS_need_more_data)
        {
            fail(error == VORBIS_outofmem ? "it needs more memory than a sound may use"
                                          : "a packet the decoder cannot read");
            return false;
        }
        input_.erase(input_.begin(), input_.begin() + used);
        if (samples > 0 && channels == static_cast<int>(headers_.channelCount))
        {
            decoded_.resize(static_cast<std::size_t>(samples) * headers_.channelCount);
            for (int i = 0; i < samples; ++i)
                for (int c = 0; c < channels; ++c)
                    decoded_[static_cast<std::size_t>(i) * channels + c] = toInt16(output[c][i]);
            decodedAt_ = 0;
            return true;
        }
        if (used == 0 && !feedPage())
            return false;
    }
    return false;
}

std::size_t VorbisDecoder::read(std::int16_t* out, std::size_t frames)
{
    if (!vorbis_ || failed_)
        return 0; // not opened, or ended by an error
    const unsigned channels = headers_.channelCount;
    std::size_t done = 0;
    while (done < frames && position_ < frameCount_)
    {
        if (decodedAt_ == decoded_.size() && !decodeNextPacket())
            break;
        const std::uint64_t left = frameCount_ - position_;
        std::size_t take = std::min((decoded_.size() - decodedAt_) / channels, frames - done);
        if (take > left)
            take = static_cast<std::size_t>(left);
        if (out != nullptr)
            std::memcpy(out + done * channels, decoded_.data() + decodedAt_,
                        take * channels * sizeof(std::int16_t));
        decodedAt_ += take * channels;
        done += take;
        position_ += take;
    }
    if (position_ == frameCount_ && scanDamage_ != nullptr)
        fail(scanDamage_);
    return done;
}

// A decoder made afresh in the arena from the header pages, at the first
// sound page; null, or why it failed.
const char* VorbisDecoder::startDecoder()
{
    vorbis_.reset();
    int used = 0;
    int error = 0;
#ifdef KELMO_VORBIS_HEAP_BLOCKS
    // The heap fuzzer's build: every block of the decoder on the heap, where
    // the address sanitizer knows the bounds of each (inside the arena it
    // sees none).
    const stb_vorbis_alloc* arena = nullptr;
#else
    const stb_vorbis_alloc alloc{arena_.data(), static_cast<int>(arena_.size())};
    const stb_vorbis_alloc* arena = &alloc;
#endif
    vorbis_.reset(stb_vorbis_open_pushdata(
        headers_.pages.data(), static_cast<int>(headers_.pages.size()), &used, &error, arena));
    if (!vorbis_)
        return error == VORBIS_outofmem ? "it needs more memory than a sound may use"
                                        : "the decoder refused its headers";
    lastSequence_ = headers_.lastSequence;
    return nullptr;
}

// Back to the first sound page, as right after open(): a new decoder
// rather than a flushed one, whose first packet would be trimmed otherwise,
// so that the samples are the same as the first time.
bool VorbisDecoder::restart()
{
    if (!source_->seek(audioStart_))
        return false;
    if (const char* reason = startDecoder())
    {
        fail(reason);
        return false;
    }
    input_.clear();
    decoded_.clear();
    decodedAt_ = 0;
    position_ = 0;
    sourceEnded_ = false;
    failed_ = false;
    return true;
}

bool VorbisDecoder::seek(std::uint64_t frame)
{
    if (!vorbis_)
        return false;
    frame = std::min(frame, frameCount_);
    if (frame < position_ && !restart())
        return false;
    while (position_ < frame)
        if (read(nullptr, static_cast<std::size_t>(
                              std::min<std::uint64_t>(frame - position_, 1u << 16))) == 0)
            return false;
    return true;
}

} // namespace

std::unique_ptr<SoundDecoder> makeVorbisDecoder()
{
    return std::make_unique<VorbisDecoder>();
}

} // namespace kx::priv
