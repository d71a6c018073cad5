// Pixels of a render target to world coordinates and back, through the
// current view or another one. The mapping needs only the target's size, so
// a target without a context serves.
#include <kelmo/graphics/RenderTarget.hpp>

#include <gtest/gtest.h>

namespace
{

class SizedTarget : public kx::RenderTarget
{
public:
    explicit SizedTarget(kx::Vector2u size) : size(size) { initialize(); }
    kx::Vector2u getSize() const override { return size; }

protected:
    bool activate(bool) override { return false; }

private:
    kx::Vector2u size;
};

void expectWorld(const kx::Vector2f& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
}

TEST(CoordinateMapping, DefaultViewMapsPixelsOneToOne)
{
    SizedTarget target({300, 400});
    expectWorld(target.mapPixelToCoords({0, 0}), 0.f, 0.f);
    expectWorld(target.mapPixelToCoords({150, 200}), 150.f, 200.f);
    expectWorld(target.mapPixelToCoords({299, 399}), 299.f, 399.f);
    EXPECT_EQ(target.mapCoordsToPixel({12.f, 34.f}), kx::Vector2i(12, 34));
    EXPECT_EQ(target.mapCoordsToPixel({12.4f, 33.6f}), kx::Vector2i(12, 34)); // nearest
}

TEST(CoordinateMapping, ZoomedViewAndViewportScaleAndShift)
{
    SizedTarget target({300, 400});
    kx::View view = target.getDefaultView();
    view.zoom(2.f); // 600 by 800 world units about (150, 200)
    target.setView(view);
    expectWorld(target.mapPixelToCoords({0, 0}), -150.f, -200.f);
    expectWorld(target.mapPixelToCoords({300, 400}), 450.f, 600.f);
    EXPECT_EQ(target.mapCoordsToPixel({150.f, 200.f}), kx::Vector2i(150, 200));

    // The right half of the target shows the view: its left edge is pixel 150.
    kx::View half;
    half.reset(kx::FloatRect(0.f, 0.f, 100.f, 100.f));
    half.setViewport(kx::FloatRect(0.5f, 0.f, 0.5f, 0.5f));
    expectWorld(target.mapPixelToCoords({150, 0}, half), 0.f, 0.f);
    expectWorld(target.mapPixelToCoords({225, 100}, half), 50.f, 50.f);
    EXPECT_EQ(target.mapCoordsToPixel({100.f, 100.f}, half), kx::Vector2i(300, 200));
    // The current view is not involved when one is passed.
    EXPECT_EQ(target.getView().getSize(), kx::Vector2f(600.f, 800.f));
}

TEST(CoordinateMapping, RotatedZoomedViewRoundTrips)
{
    SizedTarget target({300, 400});
    kx::View view;
    view.setCenter(-20.f, 75.f);
    view.setSize(300.f, 400.f);
    view.setRotation(90.f);
    view.zoom(0.5f);
    view.setViewport(kx::FloatRect(0.1f, 0.2f, 0.8f, 0.6f));
    target.setView(view);

    // The centre of the viewport shows the view's centre.
    EXPECT_EQ(target.mapCoordsToPixel({-20.f, 75.f}), kx::Vector2i(150, 200));
    // A camera turned a quarter clockwise shows the world turned the other
    // way: world +x points up the screen.
    const kx::Vector2i right = target.mapCoordsToPixel({-10.f, 75.f});
    EXPECT_EQ(right.x, 150);
    EXPECT_LT(right.y, 200);

    for (const kx::Vector2i& pixel : {kx::Vector2i(0, 0), kx::Vector2i(299, 399),
                                      kx::Vector2i(31, 250), kx::Vector2i(-40, 500)})
    {
        const kx::Vector2f world = target.mapPixelToCoords(pixel);
        EXPECT_EQ(target.mapCoordsToPixel(world), pixel) << pixel.x << ", " << pixel.y;
    }
    for (const kx::Vector2f& world : {kx::Vector2f(-20.f, 75.f), kx::Vector2f(13.f, 2.f)})
    {
        const kx::Vector2f back = target.mapPixelToCoords(target.mapCoordsToPixel(world));
        // Within the half pixel of rounding, at a zoom of 0.5 world units.
        EXPECT_NEAR(back.x, world.x, 0.5f);
        EXPECT_NEAR(back.y, world.y, 0.5f);
    }
}

} // namespace
