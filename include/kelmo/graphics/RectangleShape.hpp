#pragma once

#include <kelmo/graphics/Shape.hpp>

namespace kx
{

/// \brief An axis-aligned rectangle with its top-left corner at the local origin.
class RectangleShape : public Shape
{
public:
    /// \brief A rectangle of the size.
    explicit RectangleShape(const Vector2f& size = Vector2f(0.f, 0.f));

    /// \brief Changes the size and rebuilds the geometry.
    void setSize(const Vector2f& size);
    /// \brief The size.
    const Vector2f& getSize() const { return size; }

    /// \brief Always 4.
    std::size_t getPointCount() const override { return 4; }
    /// \brief Top-left, top-right, bottom-right, bottom-left.
    Vector2f getPoint(std::size_t index) const override;

private:
    Vector2f size;
};

} // namespace kx
