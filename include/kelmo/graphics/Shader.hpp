#pragma once

/// \file
/// Shader programs.

#include <kelmo/graphics/Export.hpp>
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
/// program is built from GLSL source for the vertex stage, the fragment stage
/// or both; a stage left out runs the fixed pipeline's. Test isAvailable()
/// first: without shader support every load fails with the line "Failed to
/// create a shader: your system doesn't support shaders (...)". A shader is
/// drawn with by pointing RenderStates::shader at it; it must outlive those
/// draws. One shader is used from one thread at a time.
class KELMO_GRAPHICS_API Shader : public GlResource, NonCopyable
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
    /// On failure (no shader support, a compile or link error) writes the reason
    /// and the driver's log ("Failed to compile fragment shader:" followed by the
    /// log's lines, or "Failed to link shader:") and keeps the previous program.
    /// \param source GLSL source
    /// \param type the stage it is for
    /// \return true when the program was built
    bool loadFromMemory(const std::string& source, Type type);

    /// \brief Builds the program from a vertex and a fragment source.
    /// \param vertexSource GLSL source of the vertex stage
    /// \param fragmentSource GLSL source of the fragment stage
    /// \return true when the program was built (failures as for one stage)
    bool loadFromMemory(const std::string& vertexSource, const std::string& fragmentSource);

    /// \brief Builds the program from one stage's source file.
    ///
    /// A file that cannot be opened writes "Failed to open shader file "\<path\>"";
    /// a folder, a device or another path that is no regular file, and a file
    /// whose reading fails, write "Failed to read shader file "\<path\>"
    /// (\<why\>)" (why as for Font::loadFromFile). Nothing is built then.
    /// \param path the source file
    /// \param type the stage it is for
    /// \return true when the program was built
    bool loadFromFile(const std::string& path, Type type);

    /// \brief Builds the program from a vertex and a fragment source file.
    ///
    /// Each file is read as for one stage; the first that cannot be read gives
    /// its line, and nothing is built.
    /// \param vertexPath the vertex stage's file
    /// \param fragmentPath the fragment stage's file
    /// \return true when the program was built
    bool loadFromFile(const std::string& vertexPath, const std::string& fragmentPath);

    /// \brief Sets a float uniform.
    ///
    /// Every setUniform looks the name up once and remembers the answer; a name
    /// the program lacks writes "Uniform "\<name\>" not found in shader" once and is
    /// ignored. Nothing is set without a program.
    /// \param name the uniform's name in the source
    /// \param x the value
    void setUniform(const std::string& name, float x);
    /// \brief Sets a vec2 uniform.
    /// \param name the uniform's name
    /// \param vector the value
    void setUniform(const std::string& name, const Glsl::Vec2& vector);
    /// \brief Sets a vec3 uniform.
    /// \param name the uniform's name
    /// \param vector the value
    void setUniform(const std::string& name, const Glsl::Vec3& vector);
    /// \brief Sets a vec4 uniform; a Color converts to one.
    /// \param name the uniform's name
    /// \param vector the value
    void setUniform(const std::string& name, const Glsl::Vec4& vector);
    /// \brief Sets a mat3 uniform, e.g. Glsl::Mat3(transform).
    /// \param name the uniform's name
    /// \param matrix the value
    void setUniform(const std::string& name, const Glsl::Mat3& matrix);
    /// \brief Sets a mat4 uniform; a Transform converts to one.
    /// \param name the uniform's name
    /// \param matrix the value
    void setUniform(const std::string& name, const Glsl::Mat4& matrix);
    /// \brief Makes a sampler uniform read a texture while the shader is bound.
    ///
    /// Each texture takes a texture unit of its own at binding; when the driver's
    /// units are all taken, writes "Impossible to use texture "\<name\>" for shader:
    /// all available texture units are used" and ignores the texture.
    /// \param name the sampler's name
    /// \param texture the texture; not owned, it must outlive the shader's use
    void setUniform(const std::string& name, const Texture& texture);
    /// \brief Makes a sampler uniform read the texture being drawn (unit 0).
    /// \param name the sampler's name
    void setUniform(const std::string& name, CurrentTextureType);

    /// \brief The OpenGL program, for a program's own OpenGL calls.
    /// \return the program handle; 0 when none is built
    std::uint32_t getNativeHandle() const { return program; }

    /// \brief Whether the driver supports shaders.
    ///
    /// Asked once per process in a context of its own; safe from any thread.
    /// \return true when shaders can be built
    static bool isAvailable();

    /// \brief Makes a shader's program current with its textures, for a program's
    ///        own OpenGL calls.
    ///
    /// Each texture goes on a texture unit of its own from unit 1 up, and unit 0
    /// is left active. Without shader support writes "Failed to bind or unbind
    /// shader: your system doesn't support shaders (...)" and does nothing.
    /// \param shader the shader; null, or one without a program, restores the
    ///        fixed pipeline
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
