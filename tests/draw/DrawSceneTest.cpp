// A small scene of every kind of drawing: a circle and a text drawn into a
// render texture, that texture drawn through a colour-inverting shader, and
// an outlined rectangle, read back in-process from the window. The frame's
// digest is the same natively and under Wine.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/CircleShape.hpp>
#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Text.hpp>

#include <gtest/gtest.h>

using drawtest::expectRegion;
using drawtest::Frame;
using drawtest::pack;
using kx::Color;
using kx::IntRect;
using kx::Vector2f;

namespace
{

const Color navy(0, 0, 80, 255);
const Color yellow(255, 255, 0, 255);
const Color green(0, 200, 0, 255);
const Color red(255, 0, 0, 255);

Color inverted(const Color& c)
{
    return Color(static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
                 static_cast<std::uint8_t>(255 - c.b), c.a);
}

// The digest of the frame below, as Mesa draws it natively and under Wine.
constexpr std::uint64_t sceneDigest = 13919776884583542237ull;

struct Scene
{
    Scene()
    {
        ok = font.loadFromFile(drawtest::fontPath()) && offscreen.create(96, 64) &&
             invert.loadFromMemory("uniform sampler2D picture;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    vec4 c = texture2D(picture, gl_TexCoord[0].xy);\n"
                                   "    gl_FragColor = vec4(1.0 - c.rgb, c.a);\n"
                                   "}\n",
                                   kx::Shader::Fragment);
        invert.setUniform("picture", kx::Shader::CurrentTexture);
    }

    void drawOffscreen()
    {
        offscreen.clear(navy);
        kx::CircleShape circle(16.f, 24);
        circle.setPosition(8, 8);
        circle.setFillColor(yellow);
        offscreen.draw(circle);
        kx::Text text(kx::String("Kx"), font, 20);
        text.setPosition(48, 10);
        offscreen.draw(text);
        offscreen.display();
    }

    Frame drawWindow(kx::RenderWindow& window)
    {
        window.clear();
        kx::Sprite sprite(offscreen.getTexture());
        sprite.setPosition(10, 10);
        kx::RenderStates states;
        states.shader = &invert;
        window.draw(sprite, states);
        kx::RectangleShape box(Vector2f(30, 20));
        box.setPosition(150, 40);
        box.setFillColor(green);
        box.setOutlineColor(red);
        box.setOutlineThickness(2);
        window.draw(box);
        EXPECT_TRUE(window.setActive(true));
        Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        return frame;
    }

    bool ok = false;
    kx::Font font;
    kx::RenderTexture offscreen;
    kx::Shader invert;
};

} // namespace

TEST(DrawScene, ShapeTextAndShadedRenderTextureRenderTheSameEverywhere)
{
    if (!kx::Shader::isAvailable())
        GTEST_SKIP() << "the driver offers no shaders";
    Scene scene;
    ASSERT_TRUE(scene.ok);
    scene.drawOffscreen();
    drawtest::NativeView view;
    kx::RenderWindow window(view.handle());
    const Frame frame = scene.drawWindow(window);

    // The render texture, upright and inverted: its corners, the circle's middle.
    EXPECT_EQ(expectRegion(frame, IntRect(10, 10, 6, 6), pack(inverted(navy))), "");
    EXPECT_EQ(expectRegion(frame, IntRect(100, 68, 6, 6), pack(inverted(navy))), "");
    EXPECT_EQ(expectRegion(frame, IntRect(28, 28, 12, 12), pack(inverted(yellow))), "");
    // The text is there: white turned black in the text's part of the texture.
    int darkened = 0;
    for (int y = 10; y < 74; ++y)
        for (int x = 58; x < 106; ++x)
            darkened += frame.at(x, y) != pack(inverted(navy)) ? 1 : 0;
    EXPECT_GT(darkened, 40);
    // The outlined rectangle.
    EXPECT_EQ(expectRegion(frame, IntRect(150, 40, 30, 20), pack(green)), "");
    EXPECT_EQ(expectRegion(frame, IntRect(148, 38, 34, 24), pack(red), IntRect(150, 40, 30, 20)),
              "");

    EXPECT_EQ(drawtest::rgbDigest(frame), sceneDigest) << std::hex << drawtest::rgbDigest(frame);

    // A second frame from the same render texture is the same.
    EXPECT_EQ(drawtest::rgbDigest(scene.drawWindow(window)), drawtest::rgbDigest(frame));
}
