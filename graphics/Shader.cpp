#include <kelmo/graphics/Shader.hpp>

#include "FileReader.hpp"
#include "ShaderInternals.hpp"
#include "glext/GlExtensions.hpp"

#include <kelmo/graphics/Texture.hpp>
#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>
#include <kelmo/window/StandaloneContext.hpp>

#include <ostream>
#include <vector>

namespace
{
namespace glext = kx::priv::glext;

// Guards the availability answer and whether it was computed.
kx::Mutex& shaderMutex()
{
    static kx::Mutex mutex;
    return mutex;
}

bool availabilityKnown = false;
bool available = false;

bool askDriver()
{
    kx::StandaloneContext context;
    kx::priv::ensureGraphicsExtensions();
    return kx::priv::shadersSupported();
}

// Each texture on a unit of its own, from unit 1 up in location order; unit
// 0 belongs to the texture being drawn and is left active.
void bindTextures(const std::map<std::int32_t, const kx::Texture*>& textures)
{
    GLint unit = 1;
    for (const auto& [location, texture] : textures)
    {
        glext::glUniform1iARB(location, unit);
        glext::glActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
        kx::Texture::bind(texture, kx::Texture::Fraction);
        ++unit;
    }
    glext::glActiveTextureARB(GL_TEXTURE0_ARB);
}

// The first line of every failure to build a program without shader support.
void reportNoShaderSupport()
{
    kx::err() << "Failed to create a shader: your system doesn't support shaders "
              << "(you should test Shader::isAvailable() before trying to use the Shader class)"
              << std::endl;
}

bool readSource(const std::string& path, std::string& source)
{
    kx::priv::FileReader reader(path);
    if (reader.readAll(source))
        return true;
    if (reader.failure() == kx::priv::FileReader::CannotOpen)
        kx::err() << "Failed to open shader file \"" << path << "\"" << std::endl;
    else
        kx::err() << "Failed to read shader file \"" << path << "\" ("
                  << kx::priv::FileReader::describe(reader.failure()) << ")" << std::endl;
    return false;
}

std::string infoLog(glext::GLhandleARB object)
{
    GLint length = 0;
    glext::glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    glext::glGetInfoLogARB(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// A compiled stage, or 0 after the failure and the driver's log were written
// to err() in one block.
glext::GLhandleARB compileStage(GLenum type, const char* source)
{
    const glext::GLhandleARB stage = glext::glCreateShaderObjectARB(type);
    glext::glShaderSourceARB(stage, 1, &source, nullptr);
    glext::glCompileShaderARB(stage);
    GLint compiled = 0;
    glext::glGetObjectParameterivARB(stage, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled != 0)
        return stage;
    kx::err() << "Failed to compile " << (type == GL_VERTEX_SHADER_ARB ? "vertex" : "fragment")
              << " shader:\n"
              << infoLog(stage) << std::endl;
    glext::glDeleteObjectARB(stage);
    return 0;
}

// Attaches the stage to the program and flags it for deletion with the
// program; false (and nothing attached) when it did not compile.
bool attachStage(glext::GLhandleARB program, GLenum type, const char* source)
{
    if (source == nullptr)
        return true;
    const glext::GLhandleARB stage = compileStage(type, source);
    if (stage == 0)
        return false;
    glext::glAttachObjectARB(program, stage);
    glext::glDeleteObjectARB(stage);
    return true;
}

bool linked(glext::GLhandleARB program)
{
    glext::glLinkProgramARB(program);
    GLint status = 0;
    glext::glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &status);
    if (status != 0)
        return true;
    kx::err() << "Failed to link shader:\n" << infoLog(program) << std::endl;
    return false;
}

// Texture units a shader may use besides unit 0, which the drawn texture
// keeps; read once per process.
std::size_t extraTextureUnits()
{
    static const std::size_t units = []
    {
        GLint combined = 0;
        glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB, &combined);
        return combined > 1 ? static_cast<std::size_t>(combined - 1) : std::size_t{0};
    }();
    return units;
}

// Makes the program current for a uniform change and restores the program
// that was current before.
class ProgramBinding
{
public:
    explicit ProgramBinding(glext::GLhandleARB program)
        : previous(glext::glGetHandleARB(GL_PROGRAM_OBJECT_ARB))
    {
        if (previous != program)
            glext::glUseProgramObjectARB(program);
        changed = previous != program;
    }
    ~ProgramBinding()
    {
        if (changed)
            glext::glUseProgramObjectARB(previous);
    }
    ProgramBinding(const ProgramBinding&) = delete;
    ProgramBinding& operator=(const ProgramBinding&) = delete;

private:
    glext::GLhandleARB previous;
    bool changed = false;
};

} // namespace

namespace kx
{
namespace priv
{

bool shadersSupported()
{
    // Binding calls these three; a driver that lists the extensions without
    // them cannot bind shaders.
    const bool bindable = glext::glUseProgramObjectARB != nullptr &&
                          glext::glUniform1iARB != nullptr && glext::glActiveTextureARB != nullptr;
    return glext::ARB_multitexture != 0 && glext::ARB_shading_language_100 != 0 &&
           glext::ARB_shader_objects != 0 && glext::ARB_vertex_shader != 0 &&
           glext::ARB_fragment_shader != 0 && bindable;
}

} // namespace priv

Shader::Shader() : program(0), drawnTextureUniform(-1) {}

Shader::~Shader()
{
    if (program == 0)
        return;
    GlResource::ensureActiveContext();
    glext::glDeleteObjectARB(program);
}

bool Shader::loadFromMemory(const std::string& source, Type type)
{
    const char* text = source.c_str();
    return type == Vertex ? compile(text, nullptr) : compile(nullptr, text);
}

bool Shader::loadFromMemory(const std::string& vertexSource, const std::string& fragmentSource)
{
    return compile(vertexSource.c_str(), fragmentSource.c_str());
}

bool Shader::loadFromFile(const std::string& path, Type type)
{
    std::string source;
    return readSource(path, source) && loadFromMemory(source, type);
}

bool Shader::loadFromFile(const std::string& vertexPath, const std::string& fragmentPath)
{
    std::string vertexSource;
    std::string fragmentSource;
    return readSource(vertexPath, vertexSource) && readSource(fragmentPath, fragmentSource) &&
           loadFromMemory(vertexSource, fragmentSource);
}

bool Shader::compile(const char* vertexSource, const char* fragmentSource)
{
    if (!isAvailable())
    {
        reportNoShaderSupport();
        return false;
    }
    GlResource::ensureActiveContext();
    const glext::GLhandleARB built = glext::glCreateProgramObjectARB();
    if (!attachStage(built, GL_VERTEX_SHADER_ARB, vertexSource) ||
        !attachStage(built, GL_FRAGMENT_SHADER_ARB, fragmentSource) || !linked(built))
    {
        glext::glDeleteObjectARB(built);
        return false;
    }
    // The new program replaces the old one with everything tied to it.
    if (program != 0)
        glext::glDeleteObjectARB(program);
    program = built;
    drawnTextureUniform = -1;
    textureUniforms.clear();
    uniformLocations.clear();
    // Other contexts see the new program only once the commands are flushed.
    glFlush();
    return true;
}

std::int32_t Shader::uniformLocation(const std::string& name)
{
    const auto known = uniformLocations.find(name);
    if (known != uniformLocations.end())
        return known->second;
    const GLint location = glext::glGetUniformLocationARB(program, name.c_str());
    uniformLocations.emplace(name, location);
    if (location == -1)
        err() << "Uniform \"" << name << "\" not found in shader" << std::endl;
    return location;
}

template <typename Setter> void Shader::setWithProgram(const std::string& name, Setter set)
{
    if (program == 0)
        return;
    GlResource::ensureActiveContext();
    const std::int32_t location = uniformLocation(name);
    if (location == -1)
        return;
    ProgramBinding binding(program);
    set(location);
}

void Shader::setUniform(const std::string& name, float x)
{
    setWithProgram(name, [&](GLint location) { glext::glUniform1fARB(location, x); });
}

void Shader::setUniform(const std::string& name, const Glsl::Vec2& v)
{
    setWithProgram(name, [&](GLint location) { glext::glUniform2fARB(location, v.x, v.y); });
}

void Shader::setUniform(const std::string& name, const Glsl::Vec3& v)
{
    setWithProgram(name, [&](GLint location) { glext::glUniform3fARB(location, v.x, v.y, v.z); });
}

void Shader::setUniform(const std::string& name, const Glsl::Vec4& v)
{
    setWithProgram(name,
                   [&](GLint location) { glext::glUniform4fARB(location, v.x, v.y, v.z, v.w); });
}

void Shader::setUniform(const std::string& name, const Glsl::Mat3& matrix)
{
    setWithProgram(name, [&](GLint location)
                   { glext::glUniformMatrix3fvARB(location, 1, GL_FALSE, matrix.array); });
}

void Shader::setUniform(const std::string& name, const Glsl::Mat4& matrix)
{
    setWithProgram(name, [&](GLint location)
                   { glext::glUniformMatrix4fvARB(location, 1, GL_FALSE, matrix.array); });
}

// Texture units are given out at binding, in location order; here only the
// count is checked so that binding never runs out.
void Shader::setUniform(const std::string& name, const Texture& texture)
{
    if (program == 0)
        return;
    GlResource::ensureActiveContext();
    const std::int32_t location = uniformLocation(name);
    if (location == -1)
        return;
    const bool known = textureUniforms.count(location) != 0;
    if (!known && textureUniforms.size() >= extraTextureUnits())
    {
        err() << "Impossible to use texture \"" << name
              << "\" for shader: all available texture units are used" << std::endl;
        return;
    }
    textureUniforms[location] = &texture;
}

void Shader::setUniform(const std::string& name, CurrentTextureType)
{
    if (program == 0)
        return;
    GlResource::ensureActiveContext();
    drawnTextureUniform = uniformLocation(name);
}

bool Shader::isAvailable()
{
    Lock lock(shaderMutex());
    if (!availabilityKnown)
    {
        available = askDriver();
        availabilityKnown = true;
    }
    return available;
}

void Shader::bind(const Shader* shader)
{
    GlResource::ensureActiveContext();
    if (!isAvailable())
    {
        err() << "Failed to bind or unbind shader: your system doesn't support shaders "
              << "(you should test Shader::isAvailable() before trying to use the Shader class)"
              << std::endl;
        return;
    }
    if (shader == nullptr || shader->program == 0)
    {
        glext::glUseProgramObjectARB(0);
        return;
    }
    glext::glUseProgramObjectARB(shader->program);
    bindTextures(shader->textureUniforms);
    if (shader->drawnTextureUniform != -1)
        glext::glUniform1iARB(shader->drawnTextureUniform, 0);
}

} // namespace kx
