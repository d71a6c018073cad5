/*
 * Draws the circle, vertex array, render texture and shader rows with direct OpenGL calls. Each
 * frame method passes a lambda to the frame callback, which has the context current while it runs,
 * so OpenGL is touched only in there. The first frame fetches the functions and sets lasting
 * state; the framebuffer and the program are made when their row first needs them. The drawing
 * code undoes its matrix, framebuffer and program changes, because later frames build on that
 * state without setting it again.
 */
#include "ReferenceRows.hpp"

#include "ReferenceGl.hpp"

#include <cstdio>
#include <utility>
#include <vector>

namespace bench
{
namespace
{

// A column-major translation by (x, y).
void translation(GLfloat matrix[16], float x, float y)
{
    // The multiples of 5 below 16 (0, 5, 10, 15) are the diagonal, so this writes the identity;
    // elements 12 and 13 then start the fourth column, which holds the translation.
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.f : 0.f;
    matrix[12] = x;
    matrix[13] = y;
}

// Construction makes no OpenGL call, as no context need be current yet. The picture's texture name
// is borrowed and not deleted here.
class ReferenceRows : public RowSide
{
public:
    ReferenceRows(ReferenceFrame frame, unsigned texture)
        : frame(std::move(frame)), picture(texture)
    {
        // Both variants of each circle are computed up front, so that a frame only has to point
        // the arrays at finished vertices.
        for (long i = 0; i < circleCount; ++i)
        {
            filled.push_back(circleGeometry(i, false));
            outlined.push_back(circleGeometry(i, true));
        }
    }

    // Per circle: its translation, then its fan and (outlined) its strip, as
    // a program that keeps each circle's vertices in its own coordinates.
    void circlesFrame(long frameNumber, bool withOutline) override
    {
        const std::vector<CircleGeometry>& circles = withOutline ? outlined : filled;
        frame(
            [&]
            {
                setUp();
                clearView();
                // Texture 0 has no image here, so it is incomplete and fixed-function texturing
                // acts as if switched off: the shapes keep their vertex colours.
                gl.bindTexture(GL_TEXTURE_2D, 0);
                const float t = frameTime(frameNumber), shift = rowFaultShift(false, "circles");
                GLfloat matrix[16];
                for (long i = 0; i < circleCount; ++i)
                {
                    float x = 0, y = 0;
                    spritePlace(i, circleCount, t, x, y);
                    translation(matrix, x + shift, y);
                    // Loading replaces the matrix instead of multiplying it, so the translations
                    // do not add up from circle to circle.
                    gl.loadMatrixf(matrix);
                    const CircleGeometry& circle = circles[static_cast<std::size_t>(i)];
                    draw(GL_TRIANGLE_FAN, circle.fan);
                    if (withOutline)
                        draw(GL_TRIANGLE_STRIP, circle.strip);
                }
                // The sprite rows give their positions in view pixels and would be displaced by a
                // translation left behind.
                gl.loadIdentity();
            });
    }

    void arrayFrame(long frameNumber) override
    {
        frame(
            [&]
            {
                setUp();
                clearView();
                gl.bindTexture(GL_TEXTURE_2D, 0);
                GLfloat matrix[16];
                // The whole array moves through the matrix; its vertices stay as they are from
                // frame to frame.
                translation(matrix,
                            static_cast<float>(arrayShift(frameNumber)) +
                                rowFaultShift(false, "arrays"),
                            0);
                gl.loadMatrixf(matrix);
                draw(GL_TRIANGLES, arrayGeometry().triangles);
                draw(GL_POINTS, arrayGeometry().points);
                gl.loadIdentity();
            });
    }

    // The sprites into a texture through a framebuffer object, then the
    // texture over the whole view (its rows are bottom-up: v runs from 1 at
    // the top to 0).
    void renderTextureFrame(long frameNumber) override
    {
        frame(
            [&]
            {
                setUp();
                // Made here because it needs a current context and the functions setUp fetched. It
                // leaves framebuffer 0 bound, so the bind below is needed on the first frame too.
                if (passFramebuffer == 0)
                    makePassFramebuffer();
                gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, passFramebuffer);
                // Clears the texture, not the view. The texture has the view's size, so the
                // viewport and projection from setUp fit both.
                clearView();
                drawSmallSprites(frameNumber, 0, 0);
                gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
                clearView();
                // Has to follow the sprites, which bind the picture instead.
                gl.bindTexture(GL_TEXTURE_2D, passTexture);
                quad(rowFaultShift(false, "render"), 0, viewWidth, viewHeight, 1, true);
                gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
            });
    }

    void shaderFrame(long frameNumber, bool programEachDraw) override
    {
        frame(
            [&]
            {
                setUp();
                if (program == 0)
                    makeProgram();
                clearView();
                gl.useProgram(program);
                // A uniform belongs to its program and keeps its value while unbound, so setting
                // it once a frame also serves the variant that rebinds for each draw. Odd frames
                // pass 1, even ones 0.
                gl.uniform1f(invertLocation, frameNumber % 2 != 0 ? 1.f : 0.f);
                // Unbinds first, so that the first sprite also goes through a real change of
                // program.
                if (programEachDraw)
                    gl.useProgram(0);
                drawSmallSprites(frameNumber, rowFaultShift(false, "shader"),
                                 programEachDraw ? program : 0);
                gl.useProgram(0);
            });
    }

private:
    // The state of the reference's other rows: texturing, the library's
    // default blending, a pixel projection, vertex, colour and texture
    // coordinate arrays.
    void setUp()
    {
        // The state lives in the rows' own context, so setting it once is enough as long as the
        // drawing code restores what it changes.
        if (ready)
            return;
        gl = loadGl();
        gl.enable(GL_TEXTURE_2D);
        gl.enable(GL_BLEND);
        gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.viewport(0, 0, viewWidth, viewHeight);
        gl.matrixMode(GL_PROJECTION);
        gl.loadIdentity();
        gl.ortho(0, viewWidth, viewHeight, 0, -1, 1);
        gl.matrixMode(GL_MODELVIEW);
        gl.loadIdentity();
        gl.enableClientState(GL_VERTEX_ARRAY);
        gl.enableClientState(GL_COLOR_ARRAY);
        gl.enableClientState(GL_TEXTURE_COORD_ARRAY);
        ready = true;
    }

    void clearView()
    {
        gl.clearColor(0, 0, 0, 1);
        gl.clear(GL_COLOR_BUFFER_BIT);
    }

    void pointArraysAt(const RowVertex* at)
    {
        // The stride is the whole vertex, as position, colour and texture coordinates are
        // interleaved. OpenGL stores the addresses and reads the vertices when it draws.
        gl.vertexPointer(2, GL_FLOAT, sizeof(RowVertex), &at[0].x);
        gl.colorPointer(4, GL_UNSIGNED_BYTE, sizeof(RowVertex), &at[0].rgba);
        gl.texCoordPointer(2, GL_FLOAT, sizeof(RowVertex), &at[0].u);
    }

    void draw(GLenum mode, const std::vector<RowVertex>& vertices)
    {
        pointArraysAt(vertices.data());
        gl.drawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    }

    // The strip of a width × height rectangle at (x, y) showing `part` of
    // the texture along each axis, upside down when `flipped`.
    void quad(float x, float y, int width, int height, float part, bool flipped)
    {
        // Top left, bottom left, top right, bottom right: in this order a triangle strip covers
        // the rectangle with two triangles.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            vertices[i].x = x + corners[i][0] * static_cast<float>(width);
            vertices[i].y = y + corners[i][1] * static_cast<float>(height);
            vertices[i].u = corners[i][0] * part;
            // With part 1 and flipped, the top corners get v = 1 and the bottom ones v = 0;
            // unflipped it is the other way round.
            vertices[i].v = (flipped ? 1 - corners[i][1] : corners[i][1]) * part;
        }
        // Repeated for each quad, because draw() may have left the arrays pointing at other
        // vertices.
        pointArraysAt(vertices);
    }

    // With a program, it is bound for each draw and unbound after it.
    void drawSmallSprites(long frameNumber, float shift, GLuint eachDraw)
    {
        gl.bindTexture(GL_TEXTURE_2D, picture);
        const float t = frameTime(frameNumber);
        // Shows as many texels as the sprite has pixels, so nothing is scaled: a 32-pixel sprite
        // of a 256-texel picture would use 32 / 256 = 0.125 of each axis.
        const float part = static_cast<float>(smallSize) / pictureSize;
        for (long i = 0; i < passSprites; ++i)
        {
            float x = 0, y = 0;
            spritePlace(i, passSprites, t, x, y);
            quad(x + shift, y, smallSize, smallSize, part, false);
            if (eachDraw != 0)
                gl.useProgram(eachDraw);
            gl.drawArrays(GL_TRIANGLE_STRIP, 0, 4);
            if (eachDraw != 0)
                gl.useProgram(0);
        }
    }

    void makePassFramebuffer()
    {
        gl.genTextures(1, &passTexture);
        gl.bindTexture(GL_TEXTURE_2D, passTexture);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The null pointer reserves storage without contents; the frame clears it before drawing.
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewWidth, viewHeight, 0, GL_RGBA,
                      GL_UNSIGNED_BYTE, nullptr);
        gl.genFramebuffers(1, &passFramebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, passFramebuffer);
        gl.framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                passTexture, 0);
        if (gl.checkFramebufferStatus(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
            std::fprintf(stderr, "reference: the pass's framebuffer is incomplete\n");
        gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    }

    void makeProgram()
    {
        // Only a fragment shader is attached, so vertices still pass through the fixed-function
        // matrices and arrays that setUp prepared.
        const GLuint shader = gl.createShader(GL_FRAGMENT_SHADER_ARB);
        gl.shaderSource(shader, 1, &passShaderSource, nullptr);
        gl.compileShader(shader);
        program = gl.createProgram();
        gl.attachShader(program, shader);
        gl.linkProgram(program);
        GLint linked = 0;
        // A shader that failed to compile makes linking fail too, so this one check covers both
        // steps.
        gl.getProgramiv(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        if (!linked)
            std::fprintf(stderr, "reference: the shader pass's program failed\n");
        // glUniform calls act on the program in use, so it is bound before the sampler is set to
        // texture unit 0.
        gl.useProgram(program);
        gl.uniform1i(gl.getUniformLocation(program, "picture"), 0);
        invertLocation = gl.getUniformLocation(program, "invert");
        gl.useProgram(0);
    }

    ReferenceFrame frame;
    GLuint picture;
    Gl gl{};
    bool ready = false;
    std::vector<CircleGeometry> filled;
    std::vector<CircleGeometry> outlined;
    // One quad, overwritten for each sprite. That works because glDrawArrays has taken what it
    // needs from client memory by the time it returns.
    RowVertex vertices[4];
    GLuint passTexture = 0;
    GLuint passFramebuffer = 0;
    GLuint program = 0;
    // Also what OpenGL returns for a uniform it cannot find; setting location -1 is silently
    // ignored.
    GLint invertLocation = -1;
};

} // namespace

std::unique_ptr<RowSide> makeReferenceRows(ReferenceFrame frame, unsigned texture)
{
    return std::make_unique<ReferenceRows>(std::move(frame), texture);
}

} // namespace bench
