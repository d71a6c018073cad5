#pragma once

#include <kelmo/graphics/Color.hpp>
#include <kelmo/graphics/Glsl.hpp>
#include <kelmo/graphics/Transform.hpp>
#include <kelmo/graphics/Vector2.hpp>
#include <kelmo/system/NonCopyable.hpp>
#include <kelmo/window/GlResource.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace kx
{
class Texture;

namespace priv
{
struct ShaderInternals;
}

/// \brief A shader program with the textures its uniforms sample.
///
/// Binding makes the program current together with those textures. The
/// program is built from GLSL source for the vertex stage, the fragment
/// stage or both; a stage left out runs the fixed pipeline's.
class Shader : public GlResource, NonCopyable
{
public:
    /// \brief The stage a single source is compiled for.
    enum Type
    {
        Vertex,  ///< Vertex shader.
        Fragment ///< Fragment (pixel) shader.
    };

    /// \brief Tag for the uniform that samples the texture being drawn.
    struct CurrentTextureType
    {
    };

    /// \brief Pass to setUniform to make a sampler read the drawn texture.
    static constexpr CurrentTextureType CurrentTexture{};

    /// \brief No program: binding it restores the fixed pipeline.
    Shader();

    /// \brief Deletes the program, if any.
    ~Shader();

    /// \brief Builds the program from one stage's source.
    ///
    /// On failure (no shader support, a compile or link error) writes the
    /// reason and the driver's log to err() and keeps the previous program.
    bool loadFromMemory(const std::string& source, Type type);

    /// \brief Builds the program from a vertex and a fragment source.
    bool loadFromMemory(const std::string& vertexSource, const std::string& fragmentSource);

    /// \brief Builds the program from one stage's source file.
    bool loadFromFile(const std::string& path, Type type);

    /// \brief Builds the program from a vertex and a fragment source file.
    bool loadFromFile(const std::string& vertexPath, const std::string& fragmentPath);

    /// \brief Sets a float uniform.
    void setUniform(const std::string& name, float x);
    /// \brief Sets a vec2 uniform.
    void setUniform(const std::string& name, const Glsl::Vec2& vector);
    /// \brief Sets a vec3 uniform.
    void setUniform(const std::string& name, const Glsl::Vec3& vector);
    /// \brief Sets a vec4 uniform; a Color converts to one.
    void setUniform(const std::string& name, const Glsl::Vec4& vector);
    /// \brief Sets a mat3 uniform, e.g. Glsl::Mat3(transform).
    void setUniform(const std::string& name, const Glsl::Mat3& matrix);
    /// \brief Sets a mat4 uniform; a Transform converts to one.
    void setUniform(const std::string& name, const Glsl::Mat4& matrix);
    /// \brief Makes a sampler uniform read the texture while the shader is bound.
    ///
    /// The texture is not owned and must outlive the shader's use. Each
    /// texture takes a texture unit of its own at binding; when the driver's
    /// units are all taken, writes one line to err() and ignores the texture.
    void setUniform(const std::string& name, const Texture& texture);
    /// \brief Makes a sampler uniform read the texture being drawn (unit 0).
    void setUniform(const std::string& name, CurrentTextureType);

    /// \brief The OpenGL program handle; 0 when none is built.
    std::uint32_t getNativeHandle() const { return program; }

    /// \brief Whether the driver supports shaders.
    ///
    /// Asked once per process in a context of its own.
    static bool isAvailable();

    /// \brief Makes the shader's program current with its textures.
    ///
    /// Each texture goes on a texture unit of its own from unit 1 up, and
    /// unit 0 is left active. Null, or a shader without a program, restores
    /// the fixed pipeline. Without shader support writes one line to err()
    /// and does nothing.
    static void bind(const Shader* shader);

private:
    friend struct priv::ShaderInternals;

    bool compile(const char* vertexSource, const char* fragmentSource);
    // The uniform's location, asked of the driver once per name; -1 when the
    // program has no such uniform (warned about once).
    std::int32_t uniformLocation(const std::string& name);
    template <typename Setter> void setWithProgram(const std::string& name, Setter set);

    std::uint32_t program;            // 0: none
    std::int32_t drawnTextureUniform; // receives the drawn texture's unit; -1: none
    std::map<std::int32_t, const Texture*> textureUniforms; // by location; not owned
    std::map<std::string, std::int32_t> uniformLocations;   // the driver's answers by name
};

} // namespace kx
