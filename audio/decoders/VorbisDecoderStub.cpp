#include "VorbisDecoder.hpp"

#include "../ErrLine.hpp"

namespace kx::priv
{
namespace
{
/// Stands for the Vorbis decoder in builds without one: refuses every input.
class RefusingDecoder : public SoundDecoder
{
public:
    bool open(SoundSource&, SoundInfo&) override
    {
        ErrLine() << "Failed to open the Ogg Vorbis sound: this build has no Vorbis decoder";
        return false;
    }
    std::size_t read(std::int16_t*, std::size_t) override { return 0; }
    bool seek(std::uint64_t) override { return false; }
    bool failed() const override { return true; }
};
} // namespace

std::unique_ptr<SoundDecoder> makeVorbisDecoder()
{
    return std::make_unique<RefusingDecoder>();
}

} // namespace kx::priv
