// The CLIPBOARD selection, offered as UTF8_STRING (TEXT too) and as STRING in
// Latin-1, with TARGETS naming them; read as UTF8_STRING, or STRING from an
// owner that has no UTF-8, in one piece or incrementally (INCR).
#include "../ClipboardImpl.hpp"

#include "ClipboardImplX11.hpp"

#include "Display.hpp"

#include <kelmo/system/Err.hpp>

#include <X11/Xatom.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>

namespace kx::priv
{
namespace
{
using Deadline = std::chrono::steady_clock::time_point;

// An owner answers within milliseconds; a busy machine may take longer.
constexpr std::chrono::seconds replyTimeout(5);

struct ClipboardState
{
    // Recursive: answering requests happens inside reads. A read holds it
    // while it waits for the owner, answering requests itself meanwhile.
    std::recursive_mutex mutex;
    std::atomic<::Window> window{0};
    bool owned = false;
    String text;
};

ClipboardState& state()
{
    static ClipboardState instance;
    return instance;
}

struct Atoms
{
    Atom clipboard = x11::atom("CLIPBOARD");
    Atom utf8 = x11::atom("UTF8_STRING");
    Atom text = x11::atom("TEXT");
    Atom targets = x11::atom("TARGETS");
    Atom incr = x11::atom("INCR");
    // Where replies to the library's own requests land.
    Atom transfer = x11::atom("KELMO_CLIPBOARD");
};

const Atoms& atoms()
{
    static const Atoms names;
    return names;
}

// Called with the lock held and the display open.
::Window clipboardWindow()
{
    ClipboardState& clipboard = state();
    if (clipboard.window != 0)
        return clipboard.window;
    ::Display* connection = x11::display();
    const ::Window window = XCreateSimpleWindow(connection, x11::rootWindow(), 0, 0, 1, 1, 0, 0, 0);
    // Incremental transfers are driven by property changes.
    XSelectInput(connection, window, PropertyChangeMask);
    clipboard.window = window;
    return window;
}

Bool isOfClipboardWindow(::Display*, XEvent* event, XPointer)
{
    const ::Window window = state().window;
    return window != 0 && event->xany.window == window;
}

std::string latin1Of(const String& text)
{
    std::string bytes;
    for (char32_t point : text.data())
        bytes += static_cast<char>(point <= 0xFF ? point : U'?');
    return bytes;
}

String fromLatin1(const std::string& bytes)
{
    std::u32string points;
    for (char byte : bytes)
        points += static_cast<char32_t>(static_cast<unsigned char>(byte));
    return String(std::move(points));
}

// The largest property the server takes in one request, in bytes, less room
// for the request's own fields.
std::size_t largestProperty(::Display* connection)
{
    long units = XExtendedMaxRequestSize(connection);
    if (units == 0)
        units = XMaxRequestSize(connection);
    return static_cast<std::size_t>(units) * 4 - 64;
}

// Puts the target's form of the owned text on the requestor's property;
// false for a target the library does not offer or a text too long.
bool provide(const XSelectionRequestEvent& request, Atom property)
{
    const Atoms& names = atoms();
    ClipboardState& clipboard = state();
    if (!clipboard.owned || request.selection != names.clipboard)
        return false;
    if (request.target == names.targets)
    {
        const Atom offered[] = {names.targets, names.utf8, XA_STRING, names.text};
        XChangeProperty(request.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
        return true;
    }
    std::string bytes;
    Atom type = names.utf8;
    if (request.target == names.utf8 || request.target == names.text)
        bytes = clipboard.text.toUtf8();
    else if (request.target == XA_STRING)
    {
        bytes = latin1Of(clipboard.text);
        type = XA_STRING;
    }
    else
        return false;
    if (bytes.size() > largestProperty(request.display))
        return false;
    XChangeProperty(request.display, request.requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return true;
}

void answer(const XSelectionRequestEvent& request)
{
    // A client from before the property was required names none: the
    // target is the property then.
    const Atom property = request.property != None ? request.property : request.target;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // The requestor may be gone already.
    x11::ErrorTrap trap;
    reply.property = provide(request, property) ? property : None;
    XSendEvent(request.display, request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&reply));
    trap.failed();
}

// Called with the lock held. Replies to reads that gave up are dropped.
void handle(XEvent& event)
{
    ClipboardState& clipboard = state();
    if (event.type == SelectionRequest)
        answer(event.xselectionrequest);
    else if (event.type == SelectionClear && event.xselectionclear.selection == atoms().clipboard)
    {
        clipboard.owned = false;
        clipboard.text = String();
    }
}

// Takes the clipboard window's events until `wanted` accepts one, answering
// the others; false when the deadline passes first.
bool waitFor(XEvent& event, const std::function<bool(const XEvent&)>& wanted, Deadline deadline)
{
    ::Display* connection = x11::display();
    for (;;)
    {
        while (XCheckIfEvent(connection, &event, isOfClipboardWindow, nullptr))
        {
            if (wanted(event))
                return true;
            handle(event);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // Short waits: another thread may read the connection meanwhile.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd readable{ConnectionNumber(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(std::min<long long>(left.count() + 1, 10)));
    }
}

struct PropertyValue
{
    Atom type = None;
    std::string bytes;
};

// Reads and deletes the property of the clipboard window.
PropertyValue takeProperty(Atom property)
{
    ::Display* connection = x11::display();
    const ::Window window = state().window;
    PropertyValue value;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // Its length first, then all of it at once.
    if (XGetWindowProperty(connection, window, property, 0, 0, False, AnyPropertyType, &value.type,
                           &format, &count, &remaining, &data) != Success)
        return value;
    if (data)
        XFree(data);
    data = nullptr;
    const long units = static_cast<long>((remaining + 3) / 4);
    if (XGetWindowProperty(connection, window, property, 0, units, True, AnyPropertyType,
                           &value.type, &format, &count, &remaining, &data) != Success)
        return value;
    if (data && format == 8)
        value.bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return value;
}

enum class Reply
{
    Text,
    Refused,
    NoAnswer
};

// The owner writes one piece after another, each after the library deleted
// the one before; an empty piece ends the text.
Reply readIncrementally(std::string& bytes)
{
    const Atom property = atoms().transfer;
    bytes.clear();
    for (;;)
    {
        XEvent event;
        const auto isNewPiece = [property](const XEvent& candidate)
        {
            return candidate.type == PropertyNotify && candidate.xproperty.atom == property &&
                   candidate.xproperty.state == PropertyNewValue;
        };
        if (!waitFor(event, isNewPiece, std::chrono::steady_clock::now() + replyTimeout))
            return Reply::NoAnswer;
        const PropertyValue piece = takeProperty(property);
        if (piece.bytes.empty())
            return Reply::Text;
        bytes += piece.bytes;
    }
}

// Asks the owner for the text as `target`; its bytes and type on success.
Reply convert(Atom target, PropertyValue& value)
{
    ::Display* connection = x11::display();
    const Atoms& names = atoms();
    const ::Window window = state().window;
    XDeleteProperty(connection, window, names.transfer);
    XConvertSelection(connection, names.clipboard, target, names.transfer, window, CurrentTime);
    XFlush(connection);
    XEvent event;
    const auto isReply = [&names](const XEvent& candidate) {
        return candidate.type == SelectionNotify &&
               candidate.xselection.selection == names.clipboard;
    };
    if (!waitFor(event, isReply, std::chrono::steady_clock::now() + replyTimeout))
        return Reply::NoAnswer;
    if (event.xselection.property == None)
        return Reply::Refused;
    value = takeProperty(names.transfer);
    if (value.type == names.incr)
        return readIncrementally(value.bytes);
    return Reply::Text;
}

String readFromOwner()
{
    for (Atom target : {atoms().utf8, Atom(XA_STRING)})
    {
        PropertyValue value;
        const Reply reply = convert(target, value);
        if (reply == Reply::NoAnswer)
        {
            err() << "Failed to read the clipboard: its owner did not answer" << std::endl;
            return String();
        }
        if (reply == Reply::Text)
            return target == XA_STRING ? fromLatin1(value.bytes) : String::fromUtf8(value.bytes);
    }
    return String();
}

void answerQueued()
{
    XEvent event;
    while (XCheckIfEvent(x11::display(), &event, isOfClipboardWindow, nullptr))
        handle(event);
}
} // namespace

namespace x11
{
bool isClipboardRequest(const XEvent& event)
{
    const ::Window window = state().window;
    return window != 0 && event.xany.window == window &&
           (event.type == SelectionRequest || event.type == SelectionClear);
}

void processClipboardEvent(XEvent& event)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    handle(event);
}

// A window polled on one thread does not wait for a read on another, which
// answers the queued requests itself.
void processClipboardEvents()
{
    if (state().window == 0)
        return;
    std::unique_lock<std::recursive_mutex> lock(state().mutex, std::try_to_lock);
    if (lock.owns_lock())
        answerQueued();
}
} // namespace x11

String ClipboardImpl::getString()
{
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return String();
    ClipboardState& clipboard = state();
    std::lock_guard<std::recursive_mutex> lock(clipboard.mutex);
    const ::Window window = clipboardWindow();
    const ::Window owner = XGetSelectionOwner(connection, atoms().clipboard);
    answerQueued();
    if (owner == window && clipboard.owned)
        return clipboard.text;
    clipboard.owned = false;
    clipboard.text = String();
    return owner == None ? String() : readFromOwner();
}

void ClipboardImpl::setString(const String& text)
{
    ::Display* connection = x11::display();
    if (connection == nullptr)
        return;
    ClipboardState& clipboard = state();
    std::lock_guard<std::recursive_mutex> lock(clipboard.mutex);
    const ::Window window = clipboardWindow();
    answerQueued();
    XSetSelectionOwner(connection, atoms().clipboard, window, CurrentTime);
    clipboard.owned = XGetSelectionOwner(connection, atoms().clipboard) == window;
    clipboard.text = clipboard.owned ? text : String();
    if (!clipboard.owned)
        err() << "Failed to take the clipboard: the X server gave it to another client"
              << std::endl;
}

} // namespace kx::priv
