// Every drawable changed after it was first drawn draws as one made with the
// changed properties from the start (and so does a target whose view
// changes): a table of changes per class, each
// drawn before and after the change and compared in pixels with a fresh one.
// Runs over the stand-in and under Wine.
#include "DrawTestSupport.hpp"

#include <kelmo/graphics/CircleShape.hpp>
#include <kelmo/graphics/ConvexShape.hpp>
#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/Text.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/graphics/VertexArray.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using drawtest::Frame;
using kx::Color;
using kx::IntRect;
using kx::Vector2f;

namespace
{

const Color red(255, 0, 0, 255);
const Color green(0, 255, 0, 255);
const Color blue(0, 0, 255, 255);

// The first pixel where two frames differ, empty when none does.
std::string firstDifference(const Frame& actual, const Frame& expected)
{
    // The loops take their bounds from `expected`, so `actual` must be at least as large. The
    // frames compared here all come from readFrame with the same view size.
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (actual.at(x, y) != expected.at(x, y))
                return "first difference at " + std::to_string(x) + ", " + std::to_string(y);
    return "";
}

// Both functions run on two separate objects, the used one and the fresh one, so they must set
// properties outright and not depend on what an earlier call left behind.
template <typename T> struct Change
{
    const char* name;
    std::function<void(T&)> setUp;  // before the first draw
    std::function<void(T&)> change; // after it
};

// The drawing tests share one window per test, so whatever they set on it, such as its view, stays
// in force for later draws of the same test.
class ChangeAfterUse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picture = rendertest::makePictureTexture();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use both
        // textures without checking them again.
        ASSERT_TRUE(loadPlain(plain));
    }

    // Blue, 4 by 4, with a green top-left texel.
    static bool loadPlain(kx::Texture& texture)
    {
        kx::Image image;
        // The one odd texel is what makes sampling changes visible: a texture of a single colour
        // looks the same smoothed, repeated or neither.
        image.create(4, 4, blue);
        image.setPixel(0, 0, green);
        return texture.loadFromImage(image);
    }

    // Draws one object alone on a cleared window and returns the pixels, so two results can differ
    // only through the object, its texture or font, or the window's view.
    Frame drawn(const kx::Drawable& drawable)
    {
        window.clear();
        window.draw(drawable);
        // readFrame is told a size but no window, so the window's context has to be current on
        // this thread. The read comes before display() because a back buffer's content is
        // undefined once it has been swapped.
        EXPECT_TRUE(window.setActive(true));
        Frame frame = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        window.display();
        return frame;
    }

    // Draws the object twice (the second time through whatever it cached),
    // changes it, and compares what it draws with a fresh one set up and
    // changed before its first draw; the change must show.
    template <typename T>
    void expectChangesShow(const std::function<T()>& make, const std::vector<Change<T>>& changes)
    {
        for (const Change<T>& c : changes)
        {
            SCOPED_TRACE(c.name);
            // A new object per case keeps the changes apart: what one case sets cannot carry over
            // into the next.
            T used = make();
            c.setUp(used);
            drawn(used);
            const Frame before = drawn(used);
            c.change(used);
            const Frame after = drawn(used);

            // This object gets the same two steps as the used one but is not drawn between them,
            // so it cannot hold anything cached from the state before the change.
            T fresh = make();
            c.setUp(fresh);
            c.change(fresh);
            const Frame expected = drawn(fresh);
            // Compares the old picture with the fresh one, not with the changed one. Without it, a
            // change with no visible effect would pass the next check even if the used object
            // ignored it.
            EXPECT_NE(firstDifference(before, expected), "") << "the change does not show";
            EXPECT_EQ(firstDifference(after, expected), "");
        }
    }

    std::unique_ptr<kx::Texture> picture;
    kx::Texture plain;
    // Must stay declared before `window`: members are built in declaration order, and the window's
    // initialiser takes this view's handle. Destruction runs the other way, so the window goes
    // before the view it draws in.
    drawtest::NativeView view;
    kx::RenderWindow window{view.handle()};
};

} // namespace

TEST_F(ChangeAfterUse, RectangleShape)
{
    using Shape = kx::RectangleShape;
    // The second function of an entry prepares the state its change needs in order to show. The
    // outline colour case, for instance, first gives the shape a thickness of 2, as a colour shows
    // nothing on an outline without width.
    const std::vector<Change<Shape>> changes = {
        {"outline thickness back to 0", [](Shape& s) { s.setOutlineThickness(3); },
         [](Shape& s) { s.setOutlineThickness(0); }},
        {"outline thickness grown", [](Shape& s) { s.setOutlineThickness(1); },
         [](Shape& s) { s.setOutlineThickness(4); }},
        {"outline inwards", [](Shape& s) { s.setOutlineThickness(2); },
         [](Shape& s) { s.setOutlineThickness(-2); }},
        {"fill colour", [](Shape&) {}, [](Shape& s) { s.setFillColor(green); }},
        {"outline colour", [](Shape& s) { s.setOutlineThickness(2); },
         [](Shape& s) { s.setOutlineColor(blue); }},
        {"size", [](Shape&) {}, [](Shape& s) { s.setSize(Vector2f(30, 12)); }},
        {"texture given", [](Shape&) {}, [this](Shape& s) { s.setTexture(picture.get(), true); }},
        {"texture replaced", [this](Shape& s) { s.setTexture(picture.get(), true); },
         [this](Shape& s) { s.setTexture(&plain); }},
        {"texture removed", [this](Shape& s) { s.setTexture(picture.get(), true); },
         [](Shape& s) { s.setTexture(nullptr); }},
        {"texture rectangle", [this](Shape& s) { s.setTexture(picture.get(), true); },
         [](Shape& s) { s.setTextureRect(IntRect(32, 8, 16, 16)); }},
        {"moved", [](Shape&) {}, [](Shape& s) { s.setPosition(70, 90); }},
    };
    // The type is named because it cannot be deduced: a lambda is not itself a std::function<T()>,
    // so it converts to one only once T is fixed.
    expectChangesShow<Shape>(
        []
        {
            // The shape covers rows 50 to 81, so the "moved" case, which puts its top at row 90,
            // leaves none of the old rows covered and a stale position would show at once.
            Shape shape(Vector2f(64, 32));
            shape.setPosition(40, 50);
            shape.setFillColor(red);
            shape.setOutlineColor(green);
            return shape;
        },
        changes);
}

TEST_F(ChangeAfterUse, CircleAndConvexShapes)
{
    using Circle = kx::CircleShape;
    expectChangesShow<Circle>(
        []
        {
            // Thirty points make a near-round outline, so dropping to three turns it into a
            // triangle, a difference far larger than a few edge pixels.
            Circle circle(30, 30);
            circle.setPosition(50, 50);
            return circle;
        },
        {
            {"point count", [](Circle&) {}, [](Circle& c) { c.setPointCount(3); }},
            {"radius", [](Circle&) {}, [](Circle& c) { c.setRadius(12); }},
            {"outline back to 0", [](Circle& c) { c.setOutlineThickness(5); },
             [](Circle& c) { c.setOutlineThickness(0); }},
        });

    using Convex = kx::ConvexShape;
    expectChangesShow<Convex>(
        []
        {
            // A rectangle from (10, 10) to (90, 60). With three points the last corner is dropped
            // and a right-angled triangle remains; moving point 2 to (150, 120) stretches the
            // shape but keeps it convex, as the class requires.
            Convex shape(4);
            shape.setPoint(0, Vector2f(10, 10));
            shape.setPoint(1, Vector2f(90, 10));
            shape.setPoint(2, Vector2f(90, 60));
            shape.setPoint(3, Vector2f(10, 60));
            return shape;
        },
        {
            {"point count", [](Convex&) {}, [](Convex& s) { s.setPointCount(3); }},
            {"point moved", [](Convex&) {}, [](Convex& s) { s.setPoint(2, Vector2f(150, 120)); }},
        });
}

TEST_F(ChangeAfterUse, Sprite)
{
    using Sprite = kx::Sprite;
    // The two texture cases differ in the second argument: with true the sprite takes the
    // rectangle of the new texture, without it the rectangle chosen for the old one stays in use.
    expectChangesShow<Sprite>(
        [this]
        {
            Sprite sprite(*picture);
            sprite.setPosition(30, 40);
            return sprite;
        },
        {
            {"texture", [](Sprite&) {}, [this](Sprite& s) { s.setTexture(plain, true); }},
            {"texture kept rectangle", [](Sprite&) {}, [this](Sprite& s) { s.setTexture(plain); }},
            {"texture rectangle", [](Sprite&) {},
             [](Sprite& s) { s.setTextureRect(IntRect(16, 0, 16, 32)); }},
            {"colour", [](Sprite&) {}, [](Sprite& s) { s.setColor(Color(255, 0, 0, 255)); }},
            {"scaled", [](Sprite&) {}, [](Sprite& s) { s.setScale(2, 3); }},
        });
}

TEST_F(ChangeAfterUse, VertexArray)
{
    using Array = kx::VertexArray;
    expectChangesShow<Array>(
        []
        {
            // A filled right-angled triangle. As a line strip the same vertices draw just two of
            // its sides, and cut to two vertices they form no complete triangle, so the changed
            // frame is blank.
            Array array(kx::Triangles, 3);
            array[0] = kx::Vertex(Vector2f(10, 10), red);
            array[1] = kx::Vertex(Vector2f(100, 10), red);
            array[2] = kx::Vertex(Vector2f(10, 100), red);
            return array;
        },
        {
            {"primitive type", [](Array&) {}, [](Array& a) { a.setPrimitiveType(kx::LineStrip); }},
            {"grown", [](Array&) {},
             [](Array& a)
             {
                 // The type has to change along with the growth: under Triangles a fourth vertex
                 // starts a second, incomplete triangle and draws nothing, so the case would fail
                 // as not showing.
                 a.setPrimitiveType(kx::TriangleStrip);
                 // In a strip this vertex forms a second triangle with the two before it, (100,
                 // 10) and (10, 100), which fills the square up to (100, 100).
                 a.append(kx::Vertex(Vector2f(100, 100), green));
             }},
            {"shrunk", [](Array&) {}, [](Array& a) { a.resize(2); }},
            {"vertex recoloured", [](Array&) {}, [](Array& a) { a[1].color = blue; }},
        });
}

TEST_F(ChangeAfterUse, Text)
{
    // The fonts are declared ahead of the texts because a text refers to its font and does not own
    // it; they have to outlive the texts made below.
    kx::Font regular, other;
    ASSERT_TRUE(regular.loadFromFile(drawtest::fontPath()));
    ASSERT_TRUE(other.loadFromFile(drawtest::boldFontPath()));
    using Text = kx::Text;
    expectChangesShow<Text>(
        [&]
        {
            Text text("Kelmo", regular, 24);
            text.setPosition(10, 20);
            return text;
        },
        {
            {"string", [](Text&) {}, [](Text& t) { t.setString("Glyphs"); }},
            {"character size", [](Text&) {}, [](Text& t) { t.setCharacterSize(40); }},
            {"fill colour", [](Text&) {}, [](Text& t) { t.setFillColor(green); }},
            {"letter spacing", [](Text&) {}, [](Text& t) { t.setLetterSpacing(6); }},
            {"font", [](Text&) {}, [&](Text& t) { t.setFont(other); }},
        });
}

TEST_F(ChangeAfterUse, FontLoadedAgainDropsTheOldGlyphs)
{
    kx::Font reloaded, bold;
    ASSERT_TRUE(reloaded.loadFromFile(drawtest::fontPath()));
    ASSERT_TRUE(bold.loadFromFile(drawtest::boldFontPath()));
    // The text itself is not touched after this. Only its font object is loaded again, so the text
    // has to notice by itself that the glyphs it was laid out with are gone.
    kx::Text text("Kelmo", reloaded, 24);
    const kx::Text expectedText("Kelmo", bold, 24);
    // This draw comes before the reload so that the text has already built its geometry, and the
    // font its atlas, from the regular face.
    const Frame before = drawn(text);
    ASSERT_TRUE(reloaded.loadFromFile(drawtest::boldFontPath()));
    const Frame expected = drawn(expectedText);
    // Makes sure the two faces look different at this size; otherwise the next check would hold
    // even with the old glyphs.
    EXPECT_NE(firstDifference(before, expected), "");
    EXPECT_EQ(firstDifference(drawn(text), expected), "");
}

TEST_F(ChangeAfterUse, TextureRecreatedOrRestated)
{
    // A sprite of `plain`, scaled eight times over a rectangle twice the
    // texture: smoothing and repeating both show.
    using Texture = kx::Texture;
    // Builds a new sprite per call, so the texture alone carries state from one draw to the next.
    // The 8 by 8 rectangle scaled by eight covers 64 by 64 pixels; with repeating on, the green
    // texel returns at texel 4, which is pixel 32.
    const auto spriteOf = [this](const Texture& texture)
    {
        kx::Sprite sprite(texture);
        sprite.setTextureRect(IntRect(0, 0, 8, 8));
        sprite.setScale(8, 8);
        return drawn(sprite);
    };
    struct Case
    {
        const char* name;
        std::function<void(Texture&)> change;
    };
    const Case cases[] = {
        {"smooth on", [](Texture& t) { t.setSmooth(true); }},
        {"repeated on", [](Texture& t) { t.setRepeated(true); }},
        {"smooth on and off", [](Texture& t) { t.setSmooth(true), t.setSmooth(false); }},
        {"re-created larger",
         [](Texture& t)
         {
             // The new image fills the sprite's rectangle exactly. Its green texel lies at (7, 7),
             // outside the old 4 by 4 size, so it lands in the right place only if the new size is
             // used.
             kx::Image image;
             image.create(8, 8, red);
             image.setPixel(7, 7, green);
             // In a lambda this returns from the lambda alone: the failure is recorded, but the
             // loop around it goes on.
             ASSERT_TRUE(t.loadFromImage(image));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture used, fresh;
        ASSERT_TRUE(loadPlain(used) && loadPlain(fresh));
        // The picture is not needed; the draw puts the texture to use before it is changed.
        spriteOf(used);
        c.change(used);
        const Frame after = spriteOf(used);
        c.change(fresh);
        // No check here that the change shows, since "smooth on and off" ends where it began and
        // is meant to look unchanged.
        EXPECT_EQ(firstDifference(after, spriteOf(fresh)), "");
    }
    // Checks outside the loop that the sprite can reveal a sampling change at all, using repeating
    // as the example.
    Texture used;
    ASSERT_TRUE(loadPlain(used));
    const Frame before = spriteOf(used);
    used.setRepeated(true);
    EXPECT_NE(firstDifference(before, spriteOf(used)), "") << "repeating shows";
}

TEST_F(ChangeAfterUse, ViewOfTheTarget)
{
    struct Case
    {
        const char* name;
        std::function<void(kx::View&)> change;
    };
    const Case cases[] = {
        {"moved", [](kx::View& v) { v.move(-30, -20); }},
        {"zoomed", [](kx::View& v) { v.zoom(0.5f); }},
        {"rotated", [](kx::View& v) { v.setRotation(90); }},
        {"viewport", [](kx::View& v) { v.setViewport(kx::FloatRect(0.5f, 0.25f, 0.5f, 0.5f)); }},
    };
    kx::RectangleShape shape(Vector2f(64, 32));
    shape.setPosition(40, 50);
    shape.setFillColor(red);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's window, so the view left by the case before has to be
        // undone first.
        window.setView(window.getDefaultView());
        const Frame before = drawn(shape);
        // A copy, so changing it has no effect on the window until setView hands it back. Inside
        // the loop the name hides the fixture's native view.
        kx::View view = window.getView();
        c.change(view);
        window.setView(view);
        const Frame after = drawn(shape);

        // A second native view gives a window that has not drawn under any other view, the
        // counterpart of the fresh object in expectChangesShow.
        drawtest::NativeView otherView;
        kx::RenderWindow fresh(otherView.handle());
        fresh.setView(view);
        fresh.clear();
        fresh.draw(shape);
        // Without this the read could take its pixels from the fixture's window, whose context was
        // made current by the draw before.
        ASSERT_TRUE(fresh.setActive(true));
        const Frame expected = drawtest::readFrame(drawtest::viewWidth, drawtest::viewHeight);
        fresh.display();
        EXPECT_NE(firstDifference(before, expected), "");
        EXPECT_EQ(firstDifference(after, expected), "");
    }
}
