#include "ImageLoader.hpp"

#include "FileReader.hpp"
#include "ImageChecks.hpp"
#include "StbImageHooks.h"

#include <kelmo/system/Err.hpp>

#include <stb_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{

using Bytes = kx::priv::PixelArray;

// The decoder's reason in the wording this library documents.
const char* failureReason()
{
    const char* reason = stbi_failure_reason();
    return reason != nullptr ? reason : "unknown";
}

struct DecodedDeleter
{
    void operator()(stbi_uc* buffer) const { stbi_image_free(buffer); }
};
using Decoded = std::unique_ptr<stbi_uc, DecodedDeleter>;

// Lends the pixel array to the decoder for as long as it lives, so that
// the decoder writes the picture straight into it.
class DecoderLoan
{
public:
    DecoderLoan(Bytes& pixels, const kx::priv::ImageCheck& check)
        : pixels(pixels), byteCount(check.pictureBytes)
    {
        if (byteCount != 0)
            kelmoImageLendOutput(byteCount, check.writtenWholeRequest, &DecoderLoan::provide, this);
    }
    ~DecoderLoan() { kelmoImageEndLending(); }
    DecoderLoan(const DecoderLoan&) = delete;
    DecoderLoan& operator=(const DecoderLoan&) = delete;

    // Keeps the decoder's picture: in place when it is the lent array,
    // else copied into the array.
    void keep(Decoded& decoded, std::size_t pictureBytes)
    {
        // The decoder's picture is never larger than the buffer it asked for.
        if (!pixels.empty() && decoded.get() == pixels.data())
        {
            decoded.release();
            pixels.resize(pictureBytes);
            return;
        }
        pixels.assign(decoded.get(), decoded.get() + pictureBytes);
    }

private:
    // Grows the array when the decoder asks for the picture's buffer. Some
    // formats ask for one byte more than the picture holds. The array grows
    // unset: the hooks fill it unless the decoder writes it all.
    static void* provide(void* context)
    {
        auto* loan = static_cast<DecoderLoan*>(context);
        try
        {
            loan->pixels.resize(loan->byteCount + 1);
        }
        catch (const std::bad_alloc&)
        {
            // The decoder then allocates its own buffer, or fails for memory.
            return nullptr;
        }
        return loan->pixels.data();
    }

    Bytes& pixels;
    std::size_t byteCount;
};

// Where a picture came from, as the failure line names it.
class Source
{
public:
    static Source file(const std::string& path) { return Source("image \"" + path + "\""); }
    static Source memory() { return Source("image from memory"); }

    void reportFailure(const char* reason) const
    {
        kx::err() << "Failed to load " << name << ". Reason: " << reason << std::endl;
    }

private:
    explicit Source(std::string name) : name(std::move(name)) {}

    std::string name;
};

// Decodes bytes that passed the checks into pixels and size.
bool decode(const Source& source, const std::uint8_t* data, std::size_t byteCount, Bytes& pixels,
            kx::Vector2u& size)
{
    const kx::priv::ImageCheck check = kx::priv::checkBeforeDecoding(data, byteCount);
    if (check.refusal != nullptr)
    {
        source.reportFailure(check.refusal);
        return false;
    }
    if (!check.replacement.empty())
    {
        data = check.replacement.data();
        byteCount = check.replacement.size();
    }

    int width = 0;
    int height = 0;
    int channels = 0;
    DecoderLoan loan(pixels, check);
    Decoded decoded(stbi_load_from_memory(data, static_cast<int>(byteCount), &width, &height,
                                          &channels, STBI_rgb_alpha));
    if (decoded && width > 0 && height > 0 && kx::priv::isWithinImageLimits(width, height))
    {
        size = kx::Vector2u(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        loan.keep(decoded, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        return true;
    }
    Bytes().swap(pixels);

    // Pixels with a zero side come without a reason of the decoder's own; the
    // text it holds then is left over from probing other formats.
    const char* reason = !decoded                    ? failureReason()
                         : width == 0 || height == 0 ? "0-pixel image"
                                                     : "too large";
    source.reportFailure(reason);
    return false;
}

} // namespace

namespace kx
{
namespace priv
{

ImageLoader& ImageLoader::getInstance()
{
    static ImageLoader instance;
    return instance;
}

bool ImageLoader::loadFromFile(const std::string& path, PixelArray& pixels, Vector2u& size)
{
    // Release the old array too: the new picture gets one of exactly its size.
    Bytes().swap(pixels);
    const Source source = Source::file(path);
    Bytes file;
    FileReader reader(path);
    if (!reader.readAll(file))
    {
        const FileReader::Failure failure = reader.failure();
        source.reportFailure(failure == FileReader::CannotOpen ? "Unable to open file"
                                                               : FileReader::describe(failure));
        return false;
    }
    return decode(source, file.data(), file.size(), pixels, size);
}

bool ImageLoader::loadFromMemory(const void* data, std::size_t byteCount, PixelArray& pixels,
                                 Vector2u& size)
{
    Bytes().swap(pixels);
    const Source source = Source::memory();
    if (data == nullptr || byteCount == 0)
    {
        source.reportFailure("no data");
        return false;
    }
    return decode(source, static_cast<const std::uint8_t*>(data), byteCount, pixels, size);
}

} // namespace priv
} // namespace kx
