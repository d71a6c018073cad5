// Resources made on one thread and drawn on another: a real driver shows the
// loading thread's commands to the drawing thread's context only once they
// are flushed, and the loading thread's context stays current there, so
// nothing flushes it for the library. The stand-in's driver writes down each
// use of an object changed and not flushed.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Texture.hpp>

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace
{

const char* const tintSource = "uniform sampler2D texture;\n"
                               "void main() { gl_FragColor = texture2D(texture, "
                               "gl_TexCoord[0].xy) * gl_Color; }\n";

kx::Image greenImage()
{
    kx::Image image;
    image.create(8, 8, kx::Color(0, 255, 0, 255));
    return image;
}

// What the loading thread makes, drawn by the main thread.
struct Loaded
{
    kx::Texture texture;
    kx::Shader shader;
    kx::RenderTexture target;
};

struct LoadCase
{
    const char* name;
    std::function<bool(Loaded&)> load;
    std::function<void(kx::RenderWindow&, Loaded&)> draw;
};

// Runs `load` on a thread that stays alive (its context current) until the
// main thread has drawn; the uses the driver wrote down meanwhile.
std::vector<std::string> usesAcrossThreads(const LoadCase& c)
{
    drawtest::NativeView view;
    kx::RenderWindow window(view.handle());
    Loaded loaded;
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false, drawn = false, loadedFine = false;
    standin::modelUnflushedCommands(true);
    std::thread loader(
        [&]
        {
            const bool fine = c.load(loaded);
            std::unique_lock<std::mutex> lock(mutex);
            loadedFine = fine;
            ready = true;
            changed.notify_all();
            changed.wait(lock, [&] { return drawn; });
        });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return ready; });
    }
    EXPECT_TRUE(loadedFine);
    window.clear();
    c.draw(window, loaded);
    window.display();
    const std::vector<std::string> uses = standin::unflushedUses();
    {
        std::lock_guard<std::mutex> lock(mutex);
        drawn = true;
    }
    changed.notify_all();
    loader.join();
    standin::modelUnflushedCommands(false);
    return uses;
}

void drawTexture(kx::RenderWindow& window, const kx::Texture& texture,
                 const kx::Shader* shader = nullptr)
{
    kx::Sprite sprite(texture);
    kx::RenderStates states;
    states.shader = shader;
    window.draw(sprite, states);
}

} // namespace

TEST(CrossThreadFlush, ResourcesMadeOnAnotherThreadReachTheDrawingContext)
{
    const LoadCase cases[] = {
        {"texture loaded from an image",
         [](Loaded& l) { return l.texture.loadFromImage(greenImage()); },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }},
        {"texture loaded from part of an image",
         [](Loaded& l) { return l.texture.loadFromImage(greenImage(), kx::IntRect(1, 1, 4, 4)); },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }},
        // update(pixels, ...) and update(image) leave the flush to the caller
        // (see Texture.hpp); the form with a position flushes.
        {"texture updated at a position",
         [](Loaded& l)
         {
             if (!l.texture.create(8, 8))
                 return false;
             l.texture.update(greenImage(), 0, 0);
             return true;
         },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }},
        {"texture smoothed",
         [](Loaded& l)
         {
             if (!l.texture.loadFromImage(greenImage()))
                 return false;
             l.texture.setSmooth(true);
             return true;
         },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }},
        {"texture repeated",
         [](Loaded& l)
         {
             if (!l.texture.loadFromImage(greenImage()))
                 return false;
             l.texture.setRepeated(true);
             return true;
         },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }},
        {"shader built",
         [](Loaded& l)
         {
             return l.texture.loadFromImage(greenImage()) &&
                    l.shader.loadFromMemory(tintSource, kx::Shader::Fragment);
         },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture, &l.shader); }},
        {"render texture drawn",
         [](Loaded& l)
         {
             if (!l.target.create(16, 16))
                 return false;
             l.target.clear(kx::Color(0, 0, 255, 255));
             kx::RectangleShape square(kx::Vector2f(8.f, 8.f));
             l.target.draw(square);
             l.target.display();
             return true;
         },
         [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.target.getTexture()); }},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> uses = usesAcrossThreads(c);
        EXPECT_TRUE(uses.empty()) << uses.front();
    }
}

// The model itself: a texture changed on one thread and bound on another
// without a flush is written down, so the case above can fail.
TEST(CrossThreadFlush, AnUnflushedChangeIsWrittenDown)
{
    const LoadCase unflushed = {"texture made with raw calls",
                                [](Loaded& l)
                                {
                                    if (!l.texture.create(8, 8))
                                        return false;
                                    kx::Texture::bind(&l.texture);
                                    const kx::Image image = greenImage();
                                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_RGBA,
                                                    GL_UNSIGNED_BYTE, image.getPixelData());
                                    return true;
                                },
                                [](kx::RenderWindow& w, Loaded& l) { drawTexture(w, l.texture); }};
    const std::vector<std::string> uses = usesAcrossThreads(unflushed);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_NE(uses.front().find("texture"), std::string::npos) << uses.front();
}
