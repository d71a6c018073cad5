/*
 * Reads the modes of one XRandR output and switches that output for a fullscreen window. A single
 * shared Switch records who holds the output, which mode it had and which it was given; enter
 * fills it, suspend and resume move the output between the two modes, and leave restores the first
 * and clears the record. These four take the mutex for their whole run, while the two queries only
 * read from the server. Each operation reads the output's state afresh through an Output, which
 * frees it at the end of the scope.
 */
#include "ScreenModes.hpp"

#include "Display.hpp"

#include <kelmo/system/Err.hpp>
#include <kelmo/system/Lock.hpp>
#include <kelmo/system/Mutex.hpp>

#include <X11/extensions/Xrandr.h>

#include <ostream>

namespace kx::priv::x11
{
namespace
{
struct Switch
{
    // Null while nobody holds the switch. It is only compared, never dereferenced.
    const void* owner = nullptr;
    RRCrtc crtc = 0;
    RRMode desktop = 0; // the output's own mode, given back on leaving
    RRMode wanted = 0;
    // True while the output has its desktop mode back although the owner still holds the switch.
    bool suspended = false;
};

// Guards the state from current(), which does no locking itself: take this before touching it.
Mutex& switchMutex()
{
    static Mutex mutex;
    return mutex;
}

Switch& current()
{
    static Switch state;
    return state;
}

std::uint32_t screenBitsPerPixel()
{
    const int depth = DefaultDepth(display(), DefaultScreen(display()));
    // Depth 24 is reported as 32, since such pixels are usually stored in 32 bits; other depths,
    // 16 for example, are reported as they are.
    return depth == 24 ? 32u : static_cast<std::uint32_t>(depth);
}

bool hasRandr()
{
    int event = 0;
    int error = 0;
    // The call insists on places for the event and error bases, which are not needed here.
    return XRRQueryExtension(display(), &event, &error) == True;
}

// The primary output, or the first connected one with a CRTC.
RROutput primaryOutput(XRRScreenResources* resources)
{
    const RROutput primary = XRRGetOutputPrimary(display(), rootWindow());
    if (primary != 0)
        return primary;
    for (int i = 0; i < resources->noutput; ++i)
    {
        XRROutputInfo* info = XRRGetOutputInfo(display(), resources, resources->outputs[i]);
        // Worked out before the info is freed, because it reads from it.
        const bool usable = info && info->connection == RR_Connected && info->crtc != 0;
        if (info)
            XRRFreeOutputInfo(info);
        if (usable)
            return resources->outputs[i];
    }
    return 0;
}

// The result points into `resources` and is valid only until they are freed; nullptr when the id
// is not listed.
const XRRModeInfo* modeInfo(XRRScreenResources* resources, RRMode id)
{
    for (int i = 0; i < resources->nmode; ++i)
        if (resources->modes[i].id == id)
            return &resources->modes[i];
    return nullptr;
}

// Everything a switch needs, read at once and freed together.
struct Output
{
    Output()
    {
        // The Current call returns what the server already knows, without the slow probing of the
        // outputs.
        resources = XRRGetScreenResourcesCurrent(display(), rootWindow());
        // Each step needs the one before it, and after a failure the rest stay null. A non-null
        // crtc therefore means that info and resources are there too.
        const RROutput output = resources ? primaryOutput(resources) : 0;
        info = output ? XRRGetOutputInfo(display(), resources, output) : nullptr;
        crtc = info && info->crtc ? XRRGetCrtcInfo(display(), resources, info->crtc) : nullptr;
    }
    ~Output()
    {
        if (crtc)
            XRRFreeCrtcInfo(crtc);
        if (info)
            XRRFreeOutputInfo(info);
        if (resources)
            XRRFreeScreenResources(resources);
    }
    // A copy would free the same three structures a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The output's mode of that size, not interlaced, at its highest rate.
    RRMode find(std::uint32_t width, std::uint32_t height) const
    {
        RRMode best = 0;
        // Below any real rate, so that a mode without totals, which counts as rate 0, can still be
        // found.
        double bestRate = -1;
        for (int i = 0; info && i < info->nmode; ++i)
        {
            const XRRModeInfo* mode = modeInfo(resources, info->modes[i]);
            if (!mode || mode->width != width || mode->height != height ||
                (mode->modeFlags & RR_Interlace))
                continue;
            // Pixels per second over pixels per frame, blanking included: 148500000 / (2200 *
            // 1125) is 60 Hz. The casts keep the division and the product out of integer
            // arithmetic.
            const double rate = mode->hTotal && mode->vTotal
                                    ? double(mode->dotClock) / (double(mode->hTotal) * mode->vTotal)
                                    : 0;
            // Strictly greater, so the first listed of equal modes stays.
            if (rate > bestRate)
            {
                best = mode->id;
                bestRate = rate;
            }
        }
        return best;
    }

    bool set(RRMode mode) const
    {
        // Position, rotation and outputs are handed back as they were read, so only the mode
        // changes. False without a CRTC.
        return crtc && XRRSetCrtcConfig(display(), resources, info->crtc, CurrentTime, crtc->x,
                                        crtc->y, mode, crtc->rotation, crtc->outputs,
                                        crtc->noutput) == RRSetConfigSuccess;
    }

    XRRScreenResources* resources = nullptr;
    XRROutputInfo* info = nullptr;
    XRRCrtcInfo* crtc = nullptr;
};

void switchTo(RRMode mode)
{
    // Read anew so that set passes on the CRTC's present position and rotation. A refusal is
    // reported, not returned, and the callers carry on.
    Output output;
    if (!output.set(mode))
        err() << "Failed to switch the display's mode back" << std::endl;
    XSync(display(), False);
}
} // namespace

VideoMode ScreenModes::desktopMode()
{
    if (display() == nullptr)
        return VideoMode(0, 0, 0);
    if (hasRandr())
    {
        Output output;
        // A CRTC that is switched off has no size; the screen's size below answers then.
        if (output.crtc && output.crtc->width && output.crtc->height)
            return VideoMode(output.crtc->width, output.crtc->height, screenBitsPerPixel());
    }
    return VideoMode(static_cast<std::uint32_t>(screenWidth()),
                     static_cast<std::uint32_t>(screenHeight()), screenBitsPerPixel());
}

std::vector<VideoMode> ScreenModes::fullscreenModes()
{
    if (display() == nullptr)
        return {};
    if (!hasRandr())
        return {desktopMode()};
    std::vector<VideoMode> modes;
    Output output;
    for (int i = 0; output.info && i < output.info->nmode; ++i)
    {
        const XRRModeInfo* mode = modeInfo(output.resources, output.info->modes[i]);
        // One entry for each mode, so a size offered at both 50 and 60 Hz appears twice.
        if (mode && !(mode->modeFlags & RR_Interlace))
            modes.emplace_back(mode->width, mode->height, screenBitsPerPixel());
    }
    return modes;
}

bool ScreenModes::enter(const void* owner, VideoMode mode)
{
    Lock lock(switchMutex());
    Switch& state = current();
    // Any holder counts, the caller too: a second enter needs a leave first.
    if (state.owner)
    {
        err() << "Only one fullscreen window is allowed at a time; this one opens as a normal "
                 "window instead"
              << std::endl;
        return false;
    }
    const char* failure = nullptr;
    Output output;
    // Stays 0 until find runs. The tests below build on each other: find and set come after the
    // check of the CRTC, and set is skipped when the output already has the mode.
    RRMode wanted = 0;
    if (display() == nullptr || !hasRandr() || !output.crtc)
        failure = "the X server has no XRandR output to switch";
    else if (mode.bitsPerPixel != screenBitsPerPixel())
        failure = "X cannot change the screen's depth";
    else if ((wanted = output.find(mode.width, mode.height)) == 0)
        failure = "the display does not offer that mode";
    else if (wanted != output.crtc->mode && !output.set(wanted))
        failure = "the X server refused the mode";
    if (failure)
    {
        err() << "Failed to switch the display to " << mode.width << " x " << mode.height << " at "
              << mode.bitsPerPixel << " bits per pixel for a fullscreen window (" << failure
              << "); it opens as a normal window instead" << std::endl;
        return false;
    }
    XSync(display(), False);
    // output was read before the switch, so output.crtc->mode is still the old mode, the one to
    // give back. The state is written only here, so a failed enter leaves the switch free.
    state = Switch{owner, output.info->crtc, output.crtc->mode, wanted, false};
    return true;
}

void ScreenModes::leave(const void* owner)
{
    Lock lock(switchMutex());
    Switch& state = current();
    if (!owner || state.owner != owner)
        return;
    // A suspended output already has its desktop mode, and one that was never switched has nothing
    // to undo.
    if (!state.suspended && state.wanted != state.desktop)
        switchTo(state.desktop);
    // Clears the owner, which lets another window enter.
    state = Switch{};
}

void ScreenModes::suspend(const void* owner)
{
    Lock lock(switchMutex());
    Switch& state = current();
    if (!owner || state.owner != owner || state.suspended)
        return;
    if (state.wanted != state.desktop)
        switchTo(state.desktop);
    // Set even when both modes are the same, so that suspend and resume stay paired.
    state.suspended = true;
}

void ScreenModes::resume(const void* owner)
{
    Lock lock(switchMutex());
    Switch& state = current();
    if (!owner || state.owner != owner || !state.suspended)
        return;
    // The mode chosen in enter is used again without a new search.
    if (state.wanted != state.desktop)
        switchTo(state.wanted);
    state.suspended = false;
}

} // namespace kx::priv::x11
