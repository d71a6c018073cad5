// Framebuffer objects on the stand-in's driver belong to the context that
// made them, as on real drivers: another context, shared or not, can neither
// bind nor delete one. The recording driver answers framebuffer states and
// errors on demand.
#include "GlTestWindow.hpp"

#include <standin/gl_control.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// Framebuffer states with the values EXT_framebuffer_object gives them.
constexpr GLenum incompleteAttachment = 0x8CD6;
constexpr GLenum unsupported = 0x8CDD;

class GlFramebuffers : public ::testing::Test
{
public:
    GlTestWindow window;
    HGLRC maker = nullptr;
    HGLRC shared = nullptr;
    HGLRC unshared = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkStatus = nullptr;

protected:
    void SetUp() override
    {
        standin::resetGlDriver();
        ASSERT_NE(window.setFormat(), 0);
        maker = wglCreateContext(window.dc);
        shared = wglCreateContext(window.dc);
        unshared = wglCreateContext(window.dc);
        ASSERT_TRUE(wglShareLists(maker, shared));
        ASSERT_TRUE(wglMakeCurrent(window.dc, maker));
        genFramebuffers = procAddress<PFNGLGENFRAMEBUFFERSEXTPROC>("glGenFramebuffersEXT");
        bindFramebuffer = procAddress<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT");
        deleteFramebuffers = procAddress<PFNGLDELETEFRAMEBUFFERSEXTPROC>("glDeleteFramebuffersEXT");
        checkStatus =
            procAddress<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>("glCheckFramebufferStatusEXT");
        ASSERT_TRUE(genFramebuffers && bindFramebuffer && deleteFramebuffers && checkStatus);
    }
    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC context : {maker, shared, unshared})
            if (context)
                wglDeleteContext(context);
        standin::resetGlDriver();
    }

    GLuint makeFramebuffer()
    {
        GLuint name = 0;
        genFramebuffers(1, &name);
        return name;
    }

    static GLint boundFramebuffer()
    {
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        return bound;
    }
};

struct UseCase
{
    const char* user;
    HGLRC GlFramebuffers::*context;
    bool usable;
};

class GlFramebufferUse : public GlFramebuffers, public ::testing::WithParamInterface<UseCase>
{
};
} // namespace

TEST_P(GlFramebufferUse, OnlyTheContextThatMadeItBindsOrDeletesIt)
{
    const UseCase& c = GetParam();
    const GLuint name = makeFramebuffer();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(standin::contextFramebufferObjects(maker), 1);
    ASSERT_TRUE(wglMakeCurrent(window.dc, this->*c.context));
    while (glGetError() != GL_NO_ERROR)
    {
    }

    bindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    EXPECT_EQ(glGetError(), c.usable ? GLenum(GL_NO_ERROR) : GLenum(GL_INVALID_OPERATION));
    EXPECT_EQ(boundFramebuffer(), c.usable ? GLint(name) : 0);
    bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);

    deleteFramebuffers(1, &name);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "an unknown name is ignored";
    EXPECT_EQ(standin::contextFramebufferObjects(maker), c.usable ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlFramebufferUse,
                         ::testing::Values(UseCase{"maker", &GlFramebuffers::maker, true},
                                           UseCase{"shared", &GlFramebuffers::shared, false},
                                           UseCase{"unshared", &GlFramebuffers::unshared, false}),
                         [](const auto& info) { return std::string(info.param.user); });

TEST_F(GlFramebuffers, TheMakerStillUsesOneAnotherContextFailedToDelete)
{
    const GLuint name = makeFramebuffer();
    ASSERT_TRUE(wglMakeCurrent(window.dc, shared));
    deleteFramebuffers(1, &name);
    ASSERT_TRUE(wglMakeCurrent(window.dc, maker));
    bindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(boundFramebuffer(), GLint(name));
    bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    deleteFramebuffers(1, &name);
    EXPECT_EQ(standin::liveFramebufferObjects(), 0);
}

TEST_F(GlFramebuffers, ADeletedContextTakesItsFramebuffersAlong)
{
    makeFramebuffer();
    makeFramebuffer();
    EXPECT_EQ(standin::liveFramebufferObjects(), 2);
    wglMakeCurrent(nullptr, nullptr);
    ASSERT_TRUE(wglDeleteContext(maker));
    maker = nullptr;
    EXPECT_EQ(standin::liveFramebufferObjects(), 0);
}

TEST_F(GlFramebuffers, StatusAndErrorsAnswerOnDemand)
{
    const GLuint name = makeFramebuffer();
    bindFramebuffer(GL_FRAMEBUFFER_EXT, name);
    const GLenum driverStatus = checkStatus(GL_FRAMEBUFFER_EXT);
    EXPECT_NE(driverStatus, GLenum(GL_FRAMEBUFFER_COMPLETE_EXT)) << "nothing attached";

    for (GLenum status : {unsupported, incompleteAttachment, GLenum(GL_FRAMEBUFFER_COMPLETE_EXT)})
    {
        standin::setGlFramebufferStatus(status);
        EXPECT_EQ(checkStatus(GL_FRAMEBUFFER_EXT), status);
    }
    standin::setGlFramebufferStatus(0);
    EXPECT_EQ(checkStatus(GL_FRAMEBUFFER_EXT), driverStatus);

    standin::raiseGlError(GL_OUT_OF_MEMORY);
    standin::raiseGlError(GL_INVALID_VALUE);
    standin::raiseGlError(GL_OUT_OF_MEMORY);
    GLenum first = glGetError(), second = glGetError();
    EXPECT_EQ(std::min(first, second), GLenum(GL_INVALID_VALUE));
    EXPECT_EQ(std::max(first, second), GLenum(GL_OUT_OF_MEMORY));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "one flag per code";

    standin::raiseGlError(GL_INVALID_ENUM);
    ASSERT_TRUE(wglMakeCurrent(window.dc, unshared));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the error is the raising context's";
}
