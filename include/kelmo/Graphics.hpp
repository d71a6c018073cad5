#pragma once

/// \file
/// The graphics module (with the system module): images, textures, sprites,
/// shapes, vertex arrays, fonts and text, render windows and render textures,
/// shaders, views and transforms.

#include <kelmo/System.hpp>

#include <kelmo/graphics/BlendMode.hpp>
#include <kelmo/graphics/CircleShape.hpp>
#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/ConvexShape.hpp>
#include <kelmo/graphics/Drawable.hpp>
#include <kelmo/graphics/Font.hpp>
#include <kelmo/graphics/Glsl.hpp>
#include <kelmo/graphics/Glyph.hpp>
#include <kelmo/graphics/Image.hpp>
#include <kelmo/graphics/PrimitiveType.hpp>
#include <kelmo/graphics/Rect.hpp>
#include <kelmo/graphics/RectangleShape.hpp>
#include <kelmo/graphics/RenderStates.hpp>
#include <kelmo/graphics/RenderTarget.hpp>
#include <kelmo/graphics/RenderTexture.hpp>
#include <kelmo/graphics/RenderWindow.hpp>
#include <kelmo/graphics/Shader.hpp>
#include <kelmo/graphics/Shape.hpp>
#include <kelmo/graphics/Sprite.hpp>
#include <kelmo/graphics/ShapeBatch.hpp>
#include <kelmo/graphics/SpriteBatch.hpp>
#include <kelmo/graphics/Text.hpp>
#include <kelmo/graphics/Texture.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Transformable.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/graphics/Vertex.hpp>
#include <kelmo/graphics/VertexArray.hpp>
#include <kelmo/graphics/View.hpp>
