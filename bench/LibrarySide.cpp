#include "LibrarySide.hpp"

#include "BenchImages.hpp"
#include "LibraryRows.hpp"

#include <kelmo/Graphics.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#include <standin/gl_control.hpp>
#include <standin/window_control.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench
{
namespace
{

HWND makeView(HWND parent, int x)
{
    return CreateWindowExA(0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, 20,
                           viewWidth, viewHeight, parent, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

// The texture's picture from its file, or the generated one.
bool fill(kx::Texture& texture, const std::string& file)
{
    if (!file.empty())
        return texture.loadFromFile(file);
    const Texels picture = generatedPicture();
    if (!texture.create(pictureSize, pictureSize))
        return false;
    texture.update(picture.rgba.data(), pictureSize, pictureSize, 0, 0);
    return true;
}

// The native main window, destroyed (with its views) after everything the
// library made over them: the render windows release their device contexts
// while the views still exist.
struct MainWindow
{
    HWND handle;
    ~MainWindow() { DestroyWindow(handle); }
};

float faultShift()
{
    return fault() == Fault::LibraryPixels ? 3.f : 0.f;
}

class LibrarySide : public Side
{
public:
    explicit LibrarySide(const Pictures& pictures)
        : main{CreateWindowExA(0, "STATIC", "bench", WS_POPUP | WS_VISIBLE, 100, 100, 660, 440,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)},
          view1(makeView(main.handle, 20)), view2(makeView(main.handle, 340)), window1(view1),
          window2(view2)
    {
        fill(texture1, pictures.first);
        if (!pictures.second.empty())
            fill(texture2, pictures.second);
        const kx::Texture& second = pictures.second.empty() ? texture1 : texture2;
        sprite1 = std::make_unique<kx::Sprite>(texture1);
        sprite2 = std::make_unique<kx::Sprite>(second);
        small = std::make_unique<kx::Sprite>(texture1);
        small->setTextureRect(kx::IntRect(0, 0, smallSize, smallSize));
        const kx::Vector2u size = texture1.getSize();
        sprite1->setOrigin(static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) * 0.5f);
        sprite1->setPosition(sprite1->getOrigin().x + faultShift(), sprite1->getOrigin().y);
    }

    void demoFrame(long frame) override
    {
        const float t = frameTime(frame);
        window1.clear(kx::Color(0, 0, 0, 255));
        window2.clear(kx::Color(0, 0, 0, 255));
        sprite1->setRotation(t * 100);
        window1.draw(*sprite1, kx::RenderStates::defaultStates);
        sprite2->setPosition(std::cos(t) * 100 + faultShift(), 0);
        window2.draw(*sprite2, kx::RenderStates::defaultStates);
        window1.display();
        window2.display();
    }

    void groupedDemoFrame(long frame) override
    {
        const float t = frameTime(frame);
        window1.clear(kx::Color(0, 0, 0, 255));
        sprite1->setRotation(t * 100);
        window1.draw(*sprite1, kx::RenderStates::defaultStates);
        window2.clear(kx::Color(0, 0, 0, 255));
        sprite2->setPosition(std::cos(t) * 100 + faultShift(), 0);
        window2.draw(*sprite2, kx::RenderStates::defaultStates);
        window1.display();
        window2.display();
    }

    void spritesFrame(long frame, long n) override
    {
        const float t = frameTime(frame);
        window1.clear(kx::Color(0, 0, 0, 255));
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, n, t, x, y);
            small->setPosition(x + faultShift(), y);
            window1.draw(*small, kx::RenderStates::defaultStates);
        }
        window1.display();
    }

    void batchFrame(long frame, long n) override
    {
        const float t = frameTime(frame);
        window1.clear(kx::Color(0, 0, 0, 255));
        batch.clear();
        for (long i = 0; i < n; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, n, t, x, y);
            small->setPosition(x + faultShift(), y);
            batch.add(*small);
        }
        window1.draw(batch, kx::RenderStates::defaultStates);
        window1.display();
    }

    bool loadTexture(const std::string& file) override
    {
        loaded.reset();
        loaded = std::make_unique<kx::Texture>();
        return loaded->loadFromFile(file);
    }

    const kx::Texture& smallTexture() const { return texture1; }

    // The same sprite again and again: only the draw itself.
    void drawSmall(long count)
    {
        for (long i = 0; i < count; ++i)
            window1.draw(*small, kx::RenderStates::defaultStates);
    }

    // One frame of view 1 with what `draw` draws between the clear and the
    // present.
    void customFrame(const std::function<void(kx::RenderTarget&)>& draw)
    {
        window1.clear(kx::Color(0, 0, 0, 255));
        draw(window1);
        window1.display();
    }

    RowSide& rows() override
    {
        if (!rowSide)
            rowSide = makeLibraryRows(window1, texture1);
        return *rowSide;
    }

    Pixels viewPixels(int view) const override
    {
        Pixels pixels;
        pixels.values =
            standin::clientPixels(view == 0 ? view1 : view2, &pixels.width, &pixels.height);
        return pixels;
    }

    // Read in a context of its own, so that the windows' contexts and what
    // their render targets remember of them stay as they were.
    Texels loadedTexels() override
    {
        Texels texels;
        if (!loaded)
            return texels;
        kx::StandaloneContext context;
        kx::Texture::bind(loaded.get());
        GLint storageWidth = 0, storageHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &storageWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &storageHeight);
        std::vector<std::uint8_t> storage(static_cast<std::size_t>(storageWidth) * storageHeight *
                                          4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, storage.data());
        kx::Texture::bind(nullptr);
        const kx::Vector2u size = loaded->getSize();
        texels.width = static_cast<int>(size.x);
        texels.height = static_cast<int>(size.y);
        const std::size_t row = static_cast<std::size_t>(texels.width) * 4;
        for (int y = 0; y < texels.height; ++y)
        {
            const auto start = storage.begin() + static_cast<std::ptrdiff_t>(y) * storageWidth * 4;
            texels.rgba.insert(texels.rgba.end(), start, start + static_cast<std::ptrdiff_t>(row));
        }
        return texels;
    }

private:
    MainWindow main;
    HWND view1;
    HWND view2;
    kx::RenderWindow window1;
    kx::RenderWindow window2;
    kx::Texture texture1;
    kx::Texture texture2;
    std::unique_ptr<kx::Sprite> sprite1;
    std::unique_ptr<kx::Sprite> sprite2;
    std::unique_ptr<kx::Sprite> small;
    std::unique_ptr<kx::Texture> loaded;
    kx::SpriteBatch batch;
    std::unique_ptr<RowSide> rowSide;
};

} // namespace

std::unique_ptr<Side> makeLibrarySide(const Pictures& pictures)
{
    return std::make_unique<LibrarySide>(pictures);
}

void groupedDemoFrames(long frames)
{
    LibrarySide side{Pictures{}};
    for (long f = 0; f < frames; ++f)
        side.groupedDemoFrame(f);
}

namespace
{

// The OpenGL calls of the frame's second run (the first sets up and caches):
// all of them, and the draw calls among them.
void printCallsOf(LibrarySide& side, const char* work,
                  const std::function<void(kx::RenderTarget&)>& draw)
{
    side.customFrame(draw);
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    side.customFrame(draw);
    standin::recordGlCalls(false);
    const std::size_t all = standin::recordedGlCalls().size();
    const std::size_t draws = standin::recordedGlCallCount("glDrawArrays");
    standin::clearRecordedGlCalls();
    std::printf("| %s | %zu | %zu |\n", work, all, draws);
}

} // namespace

void printGlCallCounts(const std::string& fontFile)
{
    LibrarySide side{Pictures{}};
    const kx::Texture& texture = side.smallTexture();
    std::vector<kx::Sprite> sprites;
    for (long i = 0; i < 10000; ++i)
    {
        kx::Sprite sprite(texture);
        sprite.setTextureRect(kx::IntRect(0, 0, smallSize, smallSize));
        float x = 0, y = 0;
        spritePlace(i, 10000, 0, x, y);
        sprite.setPosition(x, y);
        sprites.push_back(sprite);
    }
    std::vector<kx::CircleShape> circles;
    for (long i = 0; i < 1000; ++i)
    {
        kx::CircleShape circle(4.f);
        float x = 0, y = 0;
        spritePlace(i, 1000, 0, x, y);
        circle.setPosition(x, y);
        circle.setFillColor(kx::Color(200, 120, 40, 255));
        circles.push_back(circle);
    }
    kx::Font font;
    if (!font.loadFromFile(fontFile))
        return;
    std::string line(50, ' ');
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26);
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += line + "\n";
    const kx::Text text(kx::String(many), font, 16);

    std::printf("| work (one frame: clear, draws, present) | OpenGL calls | draw calls |\n");
    std::printf("|---|---|---|\n");
    printCallsOf(side, "10 000 sprites, one by one",
                 [&](kx::RenderTarget& target)
                 {
                     for (const kx::Sprite& sprite : sprites)
                         target.draw(sprite);
                 });
    kx::SpriteBatch batch;
    printCallsOf(side, "10 000 sprites in a batch (filled each frame)",
                 [&](kx::RenderTarget& target)
                 {
                     batch.clear();
                     for (const kx::Sprite& sprite : sprites)
                         batch.add(sprite);
                     target.draw(batch);
                 });
    printCallsOf(side, "1000 circle shapes",
                 [&](kx::RenderTarget& target)
                 {
                     for (const kx::CircleShape& circle : circles)
                         target.draw(circle);
                 });
    kx::ShapeBatch shapes;
    printCallsOf(side, "1000 circle shapes in a batch (filled each frame)",
                 [&](kx::RenderTarget& target)
                 {
                     shapes.clear();
                     for (const kx::CircleShape& circle : circles)
                         shapes.add(circle);
                     target.draw(shapes);
                 });
    printCallsOf(side, "2000 glyphs of 16 px (one text)",
                 [&](kx::RenderTarget& target) { target.draw(text); });
}

void textLayouts(long count, const std::string& fontFile)
{
    kx::Font font;
    if (!font.loadFromFile(fontFile))
        return;
    // 2000 glyphs of 16 px, two strings in turn so that each layout is new.
    std::string strings[2];
    for (int k = 0; k < 2; ++k)
        for (int line = 0; line < 40; ++line)
        {
            for (int i = 0; i < 50; ++i)
                strings[k] += static_cast<char>('A' + (i * 7 + line + k) % 58);
            strings[k] += '\n';
        }
    const kx::String texts[2] = {kx::String(strings[0]), kx::String(strings[1])};
    kx::Text text(texts[1], font, 16);
    text.getLocalBounds(); // every glyph rasterised once
    float sum = 0;
    for (long i = 0; i < count; ++i)
    {
        text.setString(texts[i % 2]);
        sum += text.getLocalBounds().width;
    }
    if (sum < 0)
        std::printf("%g\n", static_cast<double>(sum));
}

void standaloneContexts(long count)
{
    kx::StandaloneContext first; // the library's shared and thread contexts exist
    for (long i = 0; i < count; ++i)
        kx::StandaloneContext context;
}

void printStartupContexts()
{
    standin::clearRecordedGlCalls();
    standin::recordGlCalls(true);
    {
        LibrarySide side{demoPictures()};
        side.demoFrame(0);
        standin::recordGlCalls(false);
    }
    std::size_t made = 0;
    for (const standin::GlCall& call : standin::recordedGlCalls())
        if (call.name == "wglCreateContext" || call.name == "wglCreateContextAttribsARB")
        {
            std::printf("  %zu: %s\n", ++made, call.text().c_str());
        }
    standin::clearRecordedGlCalls();
    std::printf("contexts made up to the demo's first frame: %zu\n", made);
}

void cachedSpriteDraws(long count, bool recording)
{
    LibrarySide side{Pictures{}};
    side.demoFrame(0); // the target's state is set up and cached
    standin::executeGlCommands(false);
    standin::recordGlCalls(recording);
    side.drawSmall(1);
    // Every draw after the first is a cached one: same texture, same blend
    // mode, arrays already at the cache.
    side.drawSmall(count);
    standin::recordGlCalls(false);
    standin::clearRecordedGlCalls();
    standin::executeGlCommands(true);
}

} // namespace bench
