// Shapes and vertex arrays: a rectangle, a circle and a convex polygon with
// outlines in the top row, and below them one vertex array of each primitive
// type, each in a drawable of the program's own. Closing the window or pressing Escape ends
// the program.
#include <kelmo/Graphics.hpp>
#include <kelmo/Window.hpp>

#include <vector>

namespace
{
// The corners and middle of a 60 × 60 cell, coloured around the colour wheel:
// the same points for every primitive type, so that the cells show how each
// type joins them.
kx::VertexArray cellPoints(kx::PrimitiveType type)
{
    const kx::Vector2f points[] = {{0.f, 0.f},   {60.f, 0.f},  {0.f, 60.f},
                                   {60.f, 60.f}, {30.f, 30.f}, {60.f, 30.f}};
    const kx::Color colours[] = {kx::Color(250, 80, 80),   kx::Color(250, 200, 60),
                                 kx::Color(90, 220, 90),   kx::Color(60, 200, 250),
                                 kx::Color(150, 110, 250), kx::Color(250, 110, 220)};
    kx::VertexArray array(type);
    for (int i = 0; i < 6; ++i)
        array.append(kx::Vertex(points[i], colours[i]));
    return array;
}

// A drawable of the program's own: a cell's vertex array, placed by the
// transform it inherits.
class Cell : public kx::Drawable, public kx::Transformable
{
public:
    explicit Cell(kx::PrimitiveType type) : points(cellPoints(type)) {}

private:
    void draw(kx::RenderTarget& target, kx::RenderStates states) const override
    {
        states.transform *= getTransform();
        target.draw(points, states);
    }

    kx::VertexArray points;
};
} // namespace

int main()
{
    kx::RenderWindow window(kx::VideoMode(560, 320), "KELMO shapes");
    if (!window.isOpen())
        return 1;
    window.setFramerateLimit(60);

    kx::RectangleShape rectangle(kx::Vector2f(120.f, 80.f));
    rectangle.setPosition(40.f, 40.f);
    rectangle.setFillColor(kx::Color(240, 200, 80));
    rectangle.setOutlineThickness(4.f);
    rectangle.setOutlineColor(kx::Color(200, 70, 40));

    kx::CircleShape circle(45.f);
    circle.setPosition(235.f, 35.f);
    circle.setFillColor(kx::Color(80, 160, 240));
    circle.setOutlineThickness(-6.f); // inside the radius
    circle.setOutlineColor(kx::Color::White);

    // A convex polygon: its points in order around it.
    kx::ConvexShape arrow(5);
    arrow.setPoint(0, kx::Vector2f(0.f, 0.f));
    arrow.setPoint(1, kx::Vector2f(80.f, 0.f));
    arrow.setPoint(2, kx::Vector2f(120.f, 40.f));
    arrow.setPoint(3, kx::Vector2f(80.f, 80.f));
    arrow.setPoint(4, kx::Vector2f(0.f, 80.f));
    arrow.setPosition(390.f, 40.f);
    arrow.setFillColor(kx::Color(120, 220, 120));
    arrow.setOutlineThickness(2.f);
    arrow.setOutlineColor(kx::Color(20, 90, 20));

    const kx::PrimitiveType types[] = {kx::Points,    kx::Lines,         kx::LineStrip,
                                       kx::Triangles, kx::TriangleStrip, kx::TriangleFan,
                                       kx::Quads};
    std::vector<Cell> cells;
    for (int i = 0; i < 7; ++i)
    {
        cells.emplace_back(types[i]);
        cells.back().setPosition(30.f + 75.f * static_cast<float>(i), 200.f);
    }

    while (window.isOpen())
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
            if (event.type == kx::EventType::Closed ||
                (event.type == kx::EventType::KeyPressed && event.key.code == kx::Key::Escape))
                window.close();
        }
        if (!window.isOpen())
            break;

        window.clear(kx::Color(20, 40, 40));
        window.draw(rectangle);
        window.draw(circle);
        window.draw(arrow);
        for (const Cell& cell : cells)
            window.draw(cell);
        window.display();
    }
    return 0;
}
