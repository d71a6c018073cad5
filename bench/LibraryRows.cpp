/*
 * Draws the benchmark's rows through the library: circles, vertex arrays, a pass through a render
 * texture and a pass through a shader. Each frame method builds what it needs on its first call
 * and keeps it, so later frames only move and draw. All of them clear the window, draw and then
 * present it. Places come from the shared helpers by frame number, and a fault shift is added to x
 * alone.
 */
#include "LibraryRows.hpp"

#include <kelmo/Graphics.hpp>

#include <cstdio>
#include <vector>

namespace bench
{
namespace
{

kx::Vertex toVertex(const RowVertex& vertex)
{
    return kx::Vertex(kx::Vector2f(vertex.x, vertex.y),
                      kx::Color(vertex.rgba[0], vertex.rgba[1], vertex.rgba[2], vertex.rgba[3]),
                      kx::Vector2f(vertex.u, vertex.v));
}

kx::VertexArray arrayOf(kx::PrimitiveType type, const std::vector<RowVertex>& vertices)
{
    // Sized up front and filled by index, so the vertices keep the order of the source, which
    // decides how they group into triangles.
    kx::VertexArray array(type, vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        array[i] = toVertex(vertices[i]);
    return array;
}

std::vector<kx::CircleShape> makeCircles(bool outlined)
{
    std::vector<kx::CircleShape> circles;
    for (long i = 0; i < circleCount; ++i)
    {
        kx::CircleShape circle(circleRadius, circlePoints);
        // The red byte is the lowest: 0x2878C8 gives red 200, green 120 and blue 40. Alpha is set
        // to 255 here whatever the top byte holds.
        const std::uint32_t fill = circleColour(i);
        circle.setFillColor(kx::Color(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF, 255));
        if (outlined)
        {
            circle.setOutlineThickness(circleOutline);
            circle.setOutlineColor(kx::Color(outlineColour & 0xFF, (outlineColour >> 8) & 0xFF,
                                             (outlineColour >> 16) & 0xFF, 255));
        }
        circles.push_back(circle);
    }
    return circles;
}

// The objects kept between frames start empty or null, and that state is what each frame method
// tests to know that it runs for the first time.
class LibraryRows : public RowSide
{
public:
    LibraryRows(kx::RenderWindow& window, const kx::Texture& texture)
        : window(window), small(texture)
    {
        small.setTextureRect(kx::IntRect(0, 0, smallSize, smallSize));
    }

    void circlesFrame(long frame, bool outlined) override
    {
        // Filled and outlined circles have separate stores, so changing between the two variants
        // does not rebuild either.
        std::vector<kx::CircleShape>& circles = outlined ? outlinedCircles : filledCircles;
        if (circles.empty())
            circles = makeCircles(outlined);
        const float t = frameTime(frame), shift = rowFaultShift(true, "circles");
        window.clear(kx::Color(0, 0, 0, 255));
        for (long i = 0; i < circleCount; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, circleCount, t, x, y);
            // A reference, so the stored circle itself is moved and no shape is copied during the
            // frame.
            kx::CircleShape& circle = circles[static_cast<std::size_t>(i)];
            circle.setPosition(x + shift, y);
            window.draw(circle);
        }
        window.display();
    }

    void arrayFrame(long frame) override
    {
        // No vertices means not built yet. Afterwards the arrays stay unchanged and only the
        // transform moves them.
        if (triangles.getVertexCount() == 0)
        {
            triangles = arrayOf(kx::Triangles, arrayGeometry().triangles);
            points = arrayOf(kx::Points, arrayGeometry().points);
        }
        kx::RenderStates states;
        const float shift = static_cast<float>(arrayShift(frame)) + rowFaultShift(true, "arrays");
        // The third number is the shift along x: with a shift of 3 the vertex (10, 20) lands at
        // (13, 20).
        states.transform = kx::Transform(1, 0, shift, 0, 1, 0, 0, 0, 1);
        window.clear(kx::Color(0, 0, 0, 255));
        window.draw(triangles, states);
        window.draw(points, states);
        window.display();
    }

    void renderTextureFrame(long frame) override
    {
        if (!passTarget)
            makePassTarget();
        passTarget->clear(kx::Color(0, 0, 0, 255));
        // No shift here: passSprite already carries the fault shift, and adding it twice would
        // move the picture twice as far.
        drawSmallSprites(*passTarget, frame, kx::RenderStates::defaultStates, 0);
        // The target is finished before the window draws passSprite, which shows the target's
        // texture.
        passTarget->display();
        window.clear(kx::Color(0, 0, 0, 255));
        window.draw(*passSprite);
        window.display();
    }

    void shaderFrame(long frame, bool) override
    {
        if (!shader)
            makeShader();
        // Odd frames set 1 and even frames 0, so the uniform changes with each successive frame.
        // The method's second argument is not used.
        shader->setUniform("invert", frame % 2 != 0 ? 1.f : 0.f);
        kx::RenderStates states;
        states.shader = shader.get();
        window.clear(kx::Color(0, 0, 0, 255));
        drawSmallSprites(window, frame, states, rowFaultShift(true, "shader"));
        window.display();
    }

private:
    // One sprite is moved and drawn again for each place, so this makes passSprites separate
    // draws. Both the render texture pass and the shader pass use it, with their own target and
    // states.
    void drawSmallSprites(kx::RenderTarget& target, long frame, const kx::RenderStates& states,
                          float shift)
    {
        const float t = frameTime(frame);
        for (long i = 0; i < passSprites; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, passSprites, t, x, y);
            small.setPosition(x + shift, y);
            target.draw(small, states);
        }
    }

    void makePassTarget()
    {
        passTarget = std::make_unique<kx::RenderTexture>();
        if (!passTarget->create(viewWidth, viewHeight))
            std::fprintf(stderr, "bench: library side: no render texture\n");
        // Made only after create(), since the sprite refers to the target's texture. Its position
        // is set once, so this fault shift is read on the first frame only.
        passSprite = std::make_unique<kx::Sprite>(passTarget->getTexture());
        passSprite->setPosition(rowFaultShift(true, "render"), 0);
    }

    void makeShader()
    {
        shader = std::make_unique<kx::Shader>();
        if (!shader->loadFromMemory(passShaderSource, kx::Shader::Fragment))
            std::fprintf(stderr, "bench: library side: the shader pass's program failed\n");
        // Set once, as it is the same for each frame; only invert is set again by shaderFrame.
        shader->setUniform("picture", kx::Shader::CurrentTexture);
    }

    kx::RenderWindow& window;
    kx::Sprite small;
    std::vector<kx::CircleShape> filledCircles;
    std::vector<kx::CircleShape> outlinedCircles;
    kx::VertexArray triangles;
    kx::VertexArray points;
    // Declared before passSprite and therefore destroyed after it, so the sprite never outlives
    // the texture it shows.
    std::unique_ptr<kx::RenderTexture> passTarget;
    std::unique_ptr<kx::Sprite> passSprite;
    std::unique_ptr<kx::Shader> shader;
};

} // namespace

std::unique_ptr<RowSide> makeLibraryRows(kx::RenderWindow& window, const kx::Texture& texture)
{
    return std::make_unique<LibraryRows>(window, texture);
}

} // namespace bench
