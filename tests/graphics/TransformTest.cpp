#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Transformable.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float tolerance = 1e-4f;

void expectPoint(const kx::Vector2f& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

void expectSameMatrix(const kx::Transform& a, const kx::Transform& b, float within = 0.f)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(a.getMatrix()[k], b.getMatrix()[k], within) << "element " << k;
}

const float identityElements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(Transform, DefaultAndStaticIdentityAreTheIdentityMatrix)
{
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(kx::Transform().getMatrix()[k], identityElements[k]) << k;
        EXPECT_EQ(kx::Transform::identity.getMatrix()[k], identityElements[k]) << k;
    }
    expectPoint(kx::Transform::identity.transformPoint(3.5f, -2.f), 3.5f, -2.f);
}

TEST(Transform, NineValuesLandInTheColumnMajorLayout)
{
    const kx::Transform t(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const float expected[16] = {1, 4, 0, 7, 2, 5, 0, 8, 0, 0, 1, 0, 3, 6, 0, 9};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(t.getMatrix()[k], expected[k]) << k;
    // Only the first two rows and the translation column map a point.
    expectPoint(t.transformPoint(1.f, 1.f), 1 + 2 + 3, 4 + 5 + 6);
}

TEST(Transform, CombineAppliesTheArgumentFirst)
{
    const kx::Transform translate(1, 0, 10, 0, 1, 20, 0, 0, 1);
    const kx::Transform scale(2, 0, 0, 0, 3, 0, 0, 0, 1);

    kx::Transform translateAfterScale = translate;
    translateAfterScale.combine(scale);
    expectPoint(translateAfterScale.transformPoint(1.f, 1.f), 12.f, 23.f);

    kx::Transform scaleAfterTranslate = scale;
    scaleAfterTranslate *= translate;
    expectPoint(scaleAfterTranslate.transformPoint(1.f, 1.f), 22.f, 63.f);
    expectPoint((scale * translate).transformPoint(1.f, 1.f), 22.f, 63.f);

    kx::Transform withIdentity = translate;
    withIdentity.combine(kx::Transform::identity);
    expectSameMatrix(withIdentity, translate);
    kx::Transform identityWith = kx::Transform::identity;
    identityWith.combine(translate);
    expectSameMatrix(identityWith, translate);
}

TEST(Transform, ProductOfGeneralMatricesTakesEveryTerm)
{
    // Worked out by hand: rows times columns of the 3 x 3 matrices.
    const kx::Transform a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const kx::Transform b(2, 0, 1, 1, 3, 2, 0, 1, 4);
    expectSameMatrix(a * b, kx::Transform(4, 9, 17, 13, 21, 38, 22, 34, 63));
    expectSameMatrix(b * a, kx::Transform(9, 12, 16, 27, 33, 41, 32, 37, 46));
}

namespace
{

// The product written out element by element, as the 3 x 3 matrices'
// rows times columns, each sum taken left to right.
kx::Transform writtenOutProduct(const kx::Transform& left, const kx::Transform& right)
{
    const float* a = left.getMatrix();
    const float* b = right.getMatrix();
    auto term = [&](int row, int column)
    { return a[row] * b[column] + a[row + 4] * b[column + 1] + a[row + 12] * b[column + 3]; };
    return kx::Transform(term(0, 0), term(0, 4), term(0, 12), term(1, 0), term(1, 4), term(1, 12),
                         term(3, 0), term(3, 4), term(3, 12));
}

void expectSameBits(const kx::Transform& actual, const kx::Transform& expected)
{
    for (int k = 0; k < 16; ++k)
    {
        const float a = actual.getMatrix()[k], e = expected.getMatrix()[k];
        EXPECT_EQ(std::isnan(a), std::isnan(e)) << "element " << k;
        if (!std::isnan(e))
        {
            EXPECT_EQ(a, e) << "element " << k;
            EXPECT_EQ(std::signbit(a), std::signbit(e)) << "element " << k;
        }
    }
}

} // namespace

TEST(Transform, CombineGivesTheWrittenOutProductToTheBit)
{
    const float infinity = INFINITY;
    const kx::Transform cases[] = {
        kx::Transform(0.1f, -0.7f, 123.456f, 0.3f, 1e-7f, -98.7f, 0.f, 0.f, 1.f),
        kx::Transform(0.9396926f, -0.3420201f, 150.f, 0.3420201f, 0.9396926f, 200.f, 0.f, 0.f, 1.f),
        kx::Transform(-0.f, 2.f, -0.f, 3.f, -0.f, 1e30f, 1e-30f, 4.f, -1.f),
        kx::Transform(infinity, 0.f, 1.f, 0.f, -infinity, 2.f, 0.f, 0.f, 1.f),
        kx::Transform(NAN, 1.f, 0.f, 0.f, 1.f, NAN, 0.f, 0.f, 1.f),
    };
    for (const kx::Transform& a : cases)
        for (const kx::Transform& b : cases)
        {
            kx::Transform combined = a;
            combined.combine(b);
            expectSameBits(combined, writtenOutProduct(a, b));
        }
    // With itself: every element of the argument is read before any is written.
    for (const kx::Transform& a : cases)
    {
        kx::Transform self = a;
        self *= self;
        expectSameBits(self, writtenOutProduct(a, a));
    }
}

TEST(Transform, InverseOfAGeneralMatrix)
{
    // det = 1 * (5 * 10 - 6 * 8) - 2 * (4 * 10 - 6 * 7) + 3 * (4 * 8 - 5 * 7) = -3
    const kx::Transform a(1, 2, 3, 4, 5, 6, 7, 8, 10);
    const kx::Transform expected(-2.f / 3, -4.f / 3, 1, -2.f / 3, 11.f / 3, -2, 1, -2, 1);
    expectSameMatrix(a.getInverse(), expected, tolerance);
}

TEST(Transform, CombineResetsTheZRowAndColumn)
{
    kx::Transform t;
    t.matrix[10] = 5.f;
    t.matrix[2] = 7.f;
    t.combine(kx::Transform::identity);
    EXPECT_EQ(t.getMatrix()[10], 1.f);
    EXPECT_EQ(t.getMatrix()[2], 0.f);
}

TEST(Transform, InverseUndoesTheTransform)
{
    const kx::Transform t(0.f, -2.f, 5.f, 3.f, 0.f, -1.f, 0.f, 0.f, 1.f);
    const kx::Transform inverse = t.getInverse();
    const kx::Vector2f mapped = t.transformPoint(4.f, 7.f);
    expectPoint(inverse.transformPoint(mapped), 4.f, 7.f);
    expectSameMatrix(t * inverse, kx::Transform::identity, tolerance);
    // A singular matrix has no inverse; the identity stands in.
    expectSameMatrix(kx::Transform(1, 2, 0, 2, 4, 0, 0, 0, 1).getInverse(), kx::Transform());
}

TEST(Transformable, StartsAsTheIdentity)
{
    const kx::Transformable object;
    expectSameMatrix(object.getTransform(), kx::Transform::identity);
    EXPECT_EQ(object.getOrigin(), kx::Vector2f(0.f, 0.f));
    EXPECT_EQ(object.getScale(), kx::Vector2f(1.f, 1.f));
    EXPECT_EQ(object.getRotation(), 0.f);
}

TEST(Transformable, RotationIsKeptWithinAFullTurn)
{
    struct Case
    {
        float angle;
        float stored;
    };
    const Case cases[] = {{-90.f, 270.f},  {725.f, 5.f},    {360.f, 0.f}, {45.f, 45.f},
                          {-450.f, 270.f}, {-0.5f, 359.5f}, {720.f, 0.f}, {359.f, 359.f}};
    for (const Case& c : cases)
    {
        kx::Transformable object;
        object.setRotation(c.angle);
        EXPECT_FLOAT_EQ(object.getRotation(), c.stored) << c.angle;
        EXPECT_GE(object.getRotation(), 0.f) << c.angle;
        EXPECT_LT(object.getRotation(), 360.f) << c.angle;
    }
    // -360 leaves the remainder -0, which is not below 0 and acts as 0.
    kx::Transformable object;
    object.setRotation(-360.f);
    EXPECT_EQ(object.getRotation(), 0.f);
    EXPECT_TRUE(std::signbit(object.getRotation()));
    expectSameMatrix(object.getTransform(), kx::Transform::identity, tolerance);
}

TEST(Transformable, QuarterTurnAboutTheCentre)
{
    const float w = 300.f;
    const float h = 400.f;
    kx::Transformable object;
    object.setOrigin(kx::Vector2f(w / 2, h / 2));
    object.setPosition(w / 2, h / 2);
    object.setRotation(90.f);
    const kx::Transform& t = object.getTransform();
    expectPoint(t.transformPoint(0.f, 0.f), w / 2 + h / 2, h / 2 - w / 2);
    expectPoint(t.transformPoint(w / 2, h / 2), w / 2, h / 2);

    // Clockwise on a y-down screen: +x turns into +y.
    kx::Transformable plain;
    plain.setRotation(90.f);
    expectPoint(plain.getTransform().transformPoint(1.f, 0.f), 0.f, 1.f);
}

TEST(Transformable, TransformIsRebuiltOnlyAfterAChange)
{
    kx::Transformable object;
    object.setPosition(kx::Vector2f(10.f, 20.f));
    const kx::Transform& first = object.getTransform();
    const kx::Transform copy = first;
    expectSameMatrix(object.getTransform(), copy);
    expectPoint(first.transformPoint(1.f, 1.f), 11.f, 21.f);

    object.setPosition(0.f, 0.f);
    expectPoint(object.getTransform().transformPoint(1.f, 1.f), 1.f, 1.f);
    object.setOrigin(1.f, 1.f);
    expectPoint(object.getTransform().transformPoint(1.f, 1.f), 0.f, 0.f);
    object.setRotation(180.f);
    expectPoint(object.getTransform().transformPoint(2.f, 1.f), -1.f, 0.f);
}

TEST(Transformable, InverseFollowsEveryChange)
{
    kx::Transformable object;
    object.setOrigin(5.f, 5.f);
    object.setPosition(30.f, -4.f);
    object.setRotation(30.f);
    const kx::Vector2f mapped = object.getTransform().transformPoint(2.f, 9.f);
    expectPoint(object.getInverseTransform().transformPoint(mapped), 2.f, 9.f);

    object.setPosition(-7.f, 12.f);
    const kx::Vector2f moved = object.getTransform().transformPoint(2.f, 9.f);
    expectPoint(object.getInverseTransform().transformPoint(moved), 2.f, 9.f);
}

// A transformable changed step by step gives, bit for bit, the matrix of one
// set up at once with the final values: what it keeps of earlier rotations
// (its cosine and sine) never leaks into a later one.
TEST(Transformable, MatrixAfterAnyChangesIsThatOfTheFinalValues)
{
    struct Step
    {
        float rotation;
        float x;
        float scale;
    };
    const float nan = std::nanf("");
    const Step steps[] = {{0.f, 5.f, 1.f},    {0.f, 7.5f, 2.f},   {30.f, 7.5f, 2.f},
                          {30.f, -3.f, 0.5f}, {-0.f, -3.f, 0.5f}, {0.f, 2.f, 1.f},
                          {-30.f, 2.f, 1.f},  {nan, 2.f, 1.f},    {nan, 4.f, 1.f},
                          {90.f, 4.f, 3.f},   {-0.f, 1.f, 1.f}};
    kx::Transformable changed;
    changed.setOrigin(3.f, -2.f);
    for (const Step& step : steps)
    {
        changed.setRotation(step.rotation);
        changed.setPosition(step.x, 1.25f);
        changed.setScale(step.scale, step.scale);
        kx::Transformable fresh;
        fresh.setOrigin(3.f, -2.f);
        fresh.setRotation(step.rotation);
        fresh.setPosition(step.x, 1.25f);
        fresh.setScale(step.scale, step.scale);
        SCOPED_TRACE(step.rotation);
        const float* a = changed.getTransform().getMatrix();
        const float* b = fresh.getTransform().getMatrix();
        for (int k = 0; k < 16; ++k)
        {
            if (std::isnan(b[k]))
            {
                EXPECT_TRUE(std::isnan(a[k])) << "element " << k;
                continue;
            }
            EXPECT_EQ(a[k], b[k]) << "element " << k;
            EXPECT_EQ(std::signbit(a[k]), std::signbit(b[k])) << "element " << k;
        }
    }
}

TEST(Transform, RectangleBoundsHoldAllFourCorners)
{
    // A quarter turn clockwise about the origin, then moved by (100, 0).
    const kx::Transform turn(0.f, -1.f, 100.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f);
    const kx::FloatRect bounds = turn.transformRect(kx::FloatRect(10.f, 20.f, 30.f, 40.f));
    EXPECT_NEAR(bounds.left, 40.f, tolerance);
    EXPECT_NEAR(bounds.top, 10.f, tolerance);
    EXPECT_NEAR(bounds.width, 40.f, tolerance);
    EXPECT_NEAR(bounds.height, 30.f, tolerance);

    // A mirrored rectangle still gives a positive size.
    const kx::FloatRect mirrored =
        kx::Transform::identity.transformRect(kx::FloatRect(10.f, 10.f, -4.f, -6.f));
    EXPECT_EQ(mirrored, kx::FloatRect(6.f, 4.f, 4.f, 6.f));
}

TEST(Transformable, MoveRotateAndScaleAddToWhatIsSet)
{
    kx::Transformable object;
    object.setPosition(10.f, 20.f);
    object.move(5.f, -5.f);
    object.move(kx::Vector2f(1.f, 1.f));
    EXPECT_EQ(object.getPosition(), kx::Vector2f(16.f, 16.f));

    object.setRotation(350.f);
    object.rotate(20.f);
    EXPECT_FLOAT_EQ(object.getRotation(), 10.f);
    object.rotate(-30.f);
    EXPECT_FLOAT_EQ(object.getRotation(), 340.f);

    object.setScale(2.f, 3.f);
    object.scale(0.5f, 2.f);
    object.scale(kx::Vector2f(-1.f, 1.f));
    EXPECT_EQ(object.getScale(), kx::Vector2f(-1.f, 6.f));
}

TEST(Transformable, ScaleActsAboutTheOriginBeforeTheRotation)
{
    kx::Transformable object;
    object.setOrigin(10.f, 10.f);
    object.setPosition(100.f, 100.f);
    object.setScale(kx::Vector2f(2.f, 3.f));
    const kx::Transform& scaled = object.getTransform();
    expectPoint(scaled.transformPoint(10.f, 10.f), 100.f, 100.f);
    expectPoint(scaled.transformPoint(11.f, 11.f), 102.f, 103.f);

    // Each setter makes the cached matrix stale, the scale ones included.
    object.rotate(90.f);
    expectPoint(object.getTransform().transformPoint(11.f, 11.f), 97.f, 102.f);
    object.scale(-1.f, 1.f);
    expectPoint(object.getTransform().transformPoint(11.f, 11.f), 97.f, 98.f);
    object.move(1.f, 0.f);
    expectPoint(object.getTransform().transformPoint(11.f, 11.f), 98.f, 98.f);
}

TEST(Transformable, InverseMapsEveryPlacementBack)
{
    struct Case
    {
        kx::Vector2f origin;
        kx::Vector2f position;
        float rotation;
        kx::Vector2f scale;
    };
    const Case cases[] = {{{0.f, 0.f}, {0.f, 0.f}, 0.f, {1.f, 1.f}},
                          {{5.f, 5.f}, {30.f, -4.f}, 30.f, {2.f, 0.5f}},
                          {{-3.f, 8.f}, {1.f, 2.f}, 250.f, {-1.f, 3.f}},
                          {{100.f, 0.f}, {-50.f, 75.f}, 90.f, {0.25f, -4.f}}};
    for (const Case& c : cases)
    {
        kx::Transformable object;
        object.setOrigin(c.origin);
        object.setPosition(c.position);
        object.setRotation(c.rotation);
        object.setScale(c.scale);
        for (const kx::Vector2f& local : {kx::Vector2f(0.f, 0.f), kx::Vector2f(7.f, -9.f)})
        {
            const kx::Vector2f placed = object.getTransform().transformPoint(local);
            expectPoint(object.getInverseTransform().transformPoint(placed), local.x, local.y);
        }
        expectSameMatrix(object.getTransform() * object.getInverseTransform(),
                         kx::Transform::identity, tolerance);
    }

    // A zero scale flattens everything: no inverse, the identity stands in.
    kx::Transformable flat;
    flat.setPosition(3.f, 4.f);
    flat.setScale(0.f, 1.f);
    expectSameMatrix(flat.getInverseTransform(), kx::Transform::identity);
}

TEST(Transform, TranslateRotateAndScaleEachMapAPoint)
{
    struct Case
    {
        const char* steps;
        kx::Transform transform;
        kx::Vector2f point;
        kx::Vector2f mapped;
    };
    const Case cases[] = {
        {"translate", kx::Transform().translate(10.f, 20.f), {1.f, 2.f}, {11.f, 22.f}},
        {"translate a vector", kx::Transform().translate({-3.f, 4.f}), {1.f, 2.f}, {-2.f, 6.f}},
        // Clockwise on a y-down screen, as a Transformable turns: +x into +y.
        {"rotate", kx::Transform().rotate(90.f), {1.f, 0.f}, {0.f, 1.f}},
        {"rotate back", kx::Transform().rotate(-90.f), {1.f, 0.f}, {0.f, -1.f}},
        {"rotate about a point",
         kx::Transform().rotate(90.f, {10.f, 20.f}),
         {11.f, 20.f},
         {10.f, 21.f}},
        {"about a point, the point",
         kx::Transform().rotate(37.f, {10.f, 20.f}),
         {10.f, 20.f},
         {10.f, 20.f}},
        {"scale", kx::Transform().scale(2.f, 3.f), {1.f, -1.f}, {2.f, -3.f}},
        {"scale a vector", kx::Transform().scale({-1.f, 0.5f}), {4.f, 4.f}, {-4.f, 2.f}},
        // The last step applies first: turned about (0, 0), then moved.
        {"translate, rotate",
         kx::Transform().translate(10.f, 0.f).rotate(90.f),
         {1.f, 0.f},
         {10.f, 1.f}},
        {"rotate, translate",
         kx::Transform().rotate(90.f).translate(10.f, 0.f),
         {1.f, 0.f},
         {0.f, 11.f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.steps);
        expectPoint(c.transform.transformPoint(c.point), c.mapped.x, c.mapped.y);
    }
}

TEST(Transform, StepsGiveTheMatrixOfATransformable)
{
    kx::Transformable object;
    object.setPosition(5.f, 6.f);
    object.setRotation(30.f);
    object.setScale(2.f, 3.f);
    object.setOrigin(1.f, 2.f);
    const kx::Transform steps =
        kx::Transform().translate(5.f, 6.f).rotate(30.f).scale(2.f, 3.f).translate(-1.f, -2.f);
    expectSameMatrix(steps, object.getTransform(), tolerance);
}
