#include <kelmo/graphics/View.hpp>

#include <gtest/gtest.h>

namespace
{

constexpr float tolerance = 1e-5f;

void expectMaps(const kx::View& view, float x, float y, float ndcX, float ndcY)
{
    const kx::Vector2f mapped = view.getTransform().transformPoint(x, y);
    EXPECT_NEAR(mapped.x, ndcX, tolerance) << "(" << x << ", " << y << ")";
    EXPECT_NEAR(mapped.y, ndcY, tolerance) << "(" << x << ", " << y << ")";
}

} // namespace

TEST(View, DefaultShowsTheThousandSquareOnTheWholeTarget)
{
    const kx::View view;
    EXPECT_EQ(view.getCenter(), kx::Vector2f(500.f, 500.f));
    EXPECT_EQ(view.getSize(), kx::Vector2f(1000.f, 1000.f));
    EXPECT_EQ(view.getViewport(), kx::FloatRect(0.f, 0.f, 1.f, 1.f));
    expectMaps(view, 0.f, 0.f, -1.f, 1.f);
    expectMaps(view, 1000.f, 1000.f, 1.f, -1.f);
    expectMaps(view, 500.f, 500.f, 0.f, 0.f);
}

TEST(View, ResetToAViewAreaOfThreeHundredByFourHundred)
{
    kx::View view;
    view.reset(kx::FloatRect(0.f, 0.f, 300.f, 400.f));
    EXPECT_EQ(view.getCenter(), kx::Vector2f(150.f, 200.f));
    EXPECT_EQ(view.getSize(), kx::Vector2f(300.f, 400.f));
    expectMaps(view, 0.f, 0.f, -1.f, 1.f);
    expectMaps(view, 300.f, 400.f, 1.f, -1.f);
    expectMaps(view, 300.f, 0.f, 1.f, 1.f);
    expectMaps(view, 150.f, 200.f, 0.f, 0.f);

    const float* m = view.getTransform().getMatrix();
    const float expected[16] = {2.f / 300.f, 0,  0, 0, 0, -2.f / 400.f, 0, 0, 0, 0, 1,
                                0,           -1, 1, 0, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(m[k], expected[k], tolerance) << k;
}

TEST(View, ResetCentresOnTheRectangleAndKeepsTheViewport)
{
    kx::View view;
    view.setViewport(kx::FloatRect(0.5f, 0.f, 0.5f, 1.f));
    view.setRotation(30.f);
    view.reset(kx::FloatRect(10.f, 20.f, 100.f, 50.f));
    EXPECT_EQ(view.getCenter(), kx::Vector2f(60.f, 45.f));
    EXPECT_EQ(view.getRotation(), 0.f);
    EXPECT_EQ(view.getViewport(), kx::FloatRect(0.5f, 0.f, 0.5f, 1.f));
    expectMaps(view, 10.f, 20.f, -1.f, 1.f);
}

TEST(View, MadeFromARectangleOrACentreAndSizeShowsThatRectangle)
{
    const kx::View fromRectangle(kx::FloatRect(10.f, 20.f, 100.f, 50.f));
    const kx::View fromCentre(kx::Vector2f(60.f, 45.f), kx::Vector2f(100.f, 50.f));
    for (const kx::View* view : {&fromRectangle, &fromCentre})
    {
        EXPECT_EQ(view->getCenter(), kx::Vector2f(60.f, 45.f));
        EXPECT_EQ(view->getSize(), kx::Vector2f(100.f, 50.f));
        EXPECT_EQ(view->getRotation(), 0.f);
        EXPECT_EQ(view->getViewport(), kx::FloatRect(0.f, 0.f, 1.f, 1.f));
        expectMaps(*view, 10.f, 20.f, -1.f, 1.f);
        expectMaps(*view, 110.f, 70.f, 1.f, -1.f);
    }
}

TEST(View, MatrixIsCachedUntilTheViewChanges)
{
    kx::View view;
    // Built here, so the reset below must renew it.
    expectMaps(view, 0.f, 0.f, -1.f, 1.f);
    view.reset(kx::FloatRect(0.f, 0.f, 2.f, 2.f));
    expectMaps(view, 2.f, 2.f, 1.f, -1.f);

    // A copy made after the matrix was built carries it.
    const kx::View copy = view;
    expectMaps(copy, 2.f, 2.f, 1.f, -1.f);
}

TEST(View, RotationTurnsTheShownRectangleAboutItsCentre)
{
    kx::View view;
    view.reset(kx::FloatRect(0.f, 0.f, 200.f, 200.f));
    view.setRotation(90.f);
    expectMaps(view, 100.f, 100.f, 0.f, 0.f);
    // With the camera turned a quarter clockwise, the world's top edge shows
    // on the left: its corners at the bottom left and the top left.
    expectMaps(view, 0.f, 0.f, -1.f, -1.f);
    expectMaps(view, 200.f, 0.f, -1.f, 1.f);
    view.setRotation(-270.f);
    EXPECT_FLOAT_EQ(view.getRotation(), 90.f);
}

TEST(View, CentreSizeMoveRotateAndZoomChangeTheShownRectangle)
{
    kx::View view;
    view.setCenter(50.f, 60.f);
    view.setSize(kx::Vector2f(100.f, 40.f));
    expectMaps(view, 0.f, 40.f, -1.f, 1.f);
    expectMaps(view, 100.f, 80.f, 1.f, -1.f);

    view.move(10.f, -10.f);
    view.move(kx::Vector2f(-5.f, 5.f));
    EXPECT_EQ(view.getCenter(), kx::Vector2f(55.f, 55.f));
    expectMaps(view, 55.f, 55.f, 0.f, 0.f);

    // Zooming by 2 shows twice the width and height around the same centre.
    view.zoom(2.f);
    EXPECT_EQ(view.getSize(), kx::Vector2f(200.f, 80.f));
    expectMaps(view, 155.f, 95.f, 1.f, -1.f);

    view.setRotation(80.f);
    view.rotate(-170.f);
    EXPECT_FLOAT_EQ(view.getRotation(), 270.f);
    view.setCenter(kx::Vector2f(0.f, 0.f));
    view.setSize(20.f, 20.f);
    // Turned a quarter anticlockwise: the world's top edge shows on the right.
    expectMaps(view, 10.f, -10.f, 1.f, -1.f);
}

TEST(View, InverseMapsTheDeviceSquareBackToTheWorld)
{
    kx::View view;
    view.setCenter(120.f, -30.f);
    view.setSize(300.f, 200.f);
    view.setRotation(33.f);
    view.zoom(0.5f);
    const kx::Vector2f world(141.f, -7.5f);
    const kx::Vector2f device = view.getTransform().transformPoint(world);
    const kx::Vector2f back = view.getInverseTransform().transformPoint(device);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);

    // The inverse follows later changes, and a copy carries it.
    view.move(10.f, 0.f);
    const kx::View copy = view;
    const kx::Vector2f corner = copy.getInverseTransform().transformPoint(0.f, 0.f);
    EXPECT_NEAR(corner.x, 130.f, 1e-3f);
    EXPECT_NEAR(corner.y, -30.f, 1e-3f);
}
