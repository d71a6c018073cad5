// The clipboard of the X11 backend against other X clients on the same
// private display: the test's own connections ask the library for the
// CLIPBOARD selection as a requestor would, and own it as another program
// would (in one piece, in Latin-1 alone, incrementally, or not answering).
// Before Xlib, whose None macro would break GoogleTest's own None.
#include <gtest/gtest.h>

#include "ErrCapture.hpp"
#include "NativeX11Support.hpp"

#include <kelmo/window/Clipboard.hpp>

#include <X11/Xatom.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using testsupport::ErrCapture;

namespace
{
// The literal is split after \x9F because a hex escape takes every hex digit that follows, and the
// "e" of the text is one. Its 20 bytes mix characters of one, two, three and four bytes, so a
// reader that miscounts any length shows up.
const std::string sampleUtf8 = "Gr\xC3\xBC\xC3\x9F"
                               "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAE";
const kx::String sample = kx::String::fromUtf8(sampleUtf8);

// What came back for one conversion request. Silence and refusal are kept apart: without a
// SelectionNotify, answered stays false, while a refusal sets answered and leaves property at None
// and bytes empty.
struct Reply
{
    bool answered = false;
    Atom property = None; // None: refused
    Atom type = None;
    std::string bytes;
};

// Waits on the connection for an event the predicate accepts, calling
// `between` while none has come; false after ten seconds.
template <typename Accept, typename Between>
bool waitForEvent(Display* display, XEvent& event, Accept accept, Between between)
{
    // A steady clock keeps the ten seconds right even if the system time is changed while a test
    // runs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        while (XPending(display) > 0)
        {
            // Events the predicate turns down are taken off the queue and lost, so a caller must
            // not count on finding them later.
            XNextEvent(display, &event);
            if (accept(event))
                return true;
        }
        between();
        // Reached only with Xlib's own queue empty: an event already read into that queue would
        // not make the socket readable. The two milliseconds also bound how long `between` waits
        // for its next turn.
        pollfd readable{ConnectionNumber(display), POLLIN, 0};
        poll(&readable, 1, 2);
    }
    return false;
}

// A client asking the selection's owner for a target, as editors do.
struct Requestor
{
    Requestor()
        : window(XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 1, 1, 0,
                                     0, 0))
    {
    }

    // Sends one request and waits for its SelectionNotify, running `between` meanwhile. A caller
    // whose window lives on the same thread passes its event pump there; one whose window is
    // served by another thread passes an empty function.
    template <typename Between> Reply ask(const char* target, Between between)
    {
        Reply reply;
        XConvertSelection(test.display, test.atom("CLIPBOARD"), test.atom(target),
                          test.atom("TEST_REPLY"), window, CurrentTime);
        XFlush(test.display);
        XEvent event;
        reply.answered = waitForEvent(
            test.display, event, [](const XEvent& e) { return e.type == SelectionNotify; },
            between);
        if (!reply.answered)
            return reply;
        reply.property = event.xselection.property;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 1 << 22 allows 16 MiB in one read. True deletes the
        // property once it is read whole, which leaves TEST_REPLY clear for the next request.
        if (reply.property != None &&
            XGetWindowProperty(test.display, window, reply.property, 0, 1 << 22, True,
                               AnyPropertyType, &reply.type, &format, &count, &remaining,
                               &data) == Success &&
            data != nullptr)
        {
            // Xlib hands out format 32 items as longs, whatever the size of a long, so four atoms
            // take 32 bytes where a long has 8. Format 8 gives a unit of one byte.
            const std::size_t unit = format == 32 ? sizeof(long) : std::size_t(format / 8);
            reply.bytes.assign(reinterpret_cast<const char*>(data), count * unit);
            XFree(data);
        }
        return reply;
    }

    // Must stay above window: members are initialised in the order of declaration, and the window
    // is created on this connection.
    TestDisplay test;
    Window window;
};

// Another program owning the clipboard, serving it on a thread of its own.
struct Owner
{
    // The settings from here to answers are plain members that the serving thread reads without a
    // lock, so they have to be set before start().
    std::string bytes;
    bool utf8 = true;          // else STRING alone
    std::size_t pieceSize = 0; // INCR in pieces of this many bytes when not 0
    bool answers = true;

    void start()
    {
        window =
            XCreateSimpleWindow(test.display, DefaultRootWindow(test.display), 0, 0, 1, 1, 0, 0, 0);
        // Ownership is synced to the server before the thread begins, so a read made right after
        // start() already finds this owner.
        XSetSelectionOwner(test.display, test.atom("CLIPBOARD"), window, CurrentTime);
        XSync(test.display, False);
        serving = std::thread([this] { serve(); });
    }
    ~Owner()
    {
        // The thread uses the connection and the other members, so it is joined before any of them
        // is destroyed. An idle serve() sees the flag within about two milliseconds; one waiting
        // in sendPieces can take up to ten seconds. Without start() there is nothing to join.
        stop = true;
        if (serving.joinable())
            serving.join();
    }

    void serve()
    {
        XEvent event;
        while (!stop)
        {
            if (XPending(test.display) == 0)
            {
                pollfd readable{ConnectionNumber(test.display), POLLIN, 0};
                poll(&readable, 1, 2);
                continue;
            }
            XNextEvent(test.display, &event);
            if (event.type != SelectionRequest)
                continue;
            // Counted before the answer, and also when answers is false, so a test can tell that a
            // request has arrived at an owner that stays silent.
            ++requestsSeen;
            if (answers)
                answer(event.xselectionrequest);
        }
    }

    // Follows the selection protocol: the data goes into the requestor's property first, then a
    // SelectionNotify names that property. For an incremental transfer the property holds only an
    // INCR announcement, and sendPieces delivers the text afterwards.
    void answer(const XSelectionRequestEvent& request)
    {
        const Atom type = utf8 ? test.atom("UTF8_STRING") : XA_STRING;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        // Every target but the one type served is refused with None, TARGETS included. With utf8
        // false, a request for UTF8_STRING is refused and one for STRING gets the bytes, which
        // makes the reader fall back.
        reply.property = request.target == type ? request.property : None;
        const bool incremental = reply.property != None && pieceSize > 0;
        if (incremental)
        {
            // Selected before the announcement is written, so that the requestor's deletion of it
            // cannot be missed. Event masks are kept per client, so this leaves the requestor's
            // own selection on its window alone.
            XSelectInput(test.display, request.requestor, PropertyChangeMask);
            const long lowerBound = static_cast<long>(bytes.size());
            XChangeProperty(test.display, request.requestor, request.property, test.atom("INCR"),
                            32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&lowerBound), 1);
        }
        else if (reply.property != None)
            XChangeProperty(test.display, request.requestor, request.property, type, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
        // With an empty event mask the server sends the event to the client that created the
        // window, whatever that client has selected.
        XSendEvent(test.display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&reply));
        XFlush(test.display);
        if (incremental)
            sendPieces(request.requestor, request.property, type);
    }

    // Each piece once the requestor deleted the one before; an empty one last.
    void sendPieces(Window requestor, Atom property, Atom type)
    {
        // No end condition here: the loop leaves after the empty piece that marks the end, or when
        // a deletion does not come in time. The first round waits for the deletion of the INCR
        // announcement itself.
        for (std::size_t at = 0;; at += pieceSize)
        {
            XEvent event;
            const bool deleted = waitForEvent(
                test.display, event,
                [&](const XEvent& e)
                {
                    // Writing a piece raises a PropertyNotify too, with the state
                    // PropertyNewValue. Without the check of the state, the owner would take its
                    // own write for the requestor's deletion and overwrite a piece not yet read.
                    return e.type == PropertyNotify && e.xproperty.window == requestor &&
                           e.xproperty.atom == property && e.xproperty.state == PropertyDelete;
                },
                [] {});
            if (!deleted)
                return;
            const std::size_t length =
                at < bytes.size() ? std::min(pieceSize, bytes.size() - at) : 0;
            XChangeProperty(test.display, requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(bytes.data() + at),
                            static_cast<int>(length));
            XFlush(test.display);
            ++piecesSent;
            if (length == 0)
                return;
        }
    }

    TestDisplay test;
    Window window = 0;
    std::thread serving;
    // These three are shared between the serving thread and the test's thread, hence atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> piecesSent{0};
    std::atomic<int> requestsSeen{0};
};

Window clipboardOwner(const TestDisplay& test)
{
    return XGetSelectionOwner(test.display, test.atom("CLIPBOARD"));
}
} // namespace

TEST(X11Clipboard, TextTheLibrarySetsComesBackAndNothingBeforeReadsAsEmpty)
{
    ErrCapture errors;
    TestDisplay test;
    // The empty read below means something only while no client owns the selection, so an owner
    // left on the display stops the test here.
    ASSERT_EQ(clipboardOwner(test), 0u);
    EXPECT_EQ(kx::Clipboard::getString(), kx::String());
    // The empty text comes last, after others: it has to replace "replaced" and still leave the
    // library as owner, not give the selection up.
    for (const kx::String& text : {sample, kx::String::fromUtf8("replaced"), kx::String()})
    {
        kx::Clipboard::setString(text);
        EXPECT_EQ(kx::Clipboard::getString(), text);
        EXPECT_NE(clipboardOwner(test), 0u);
    }
    EXPECT_EQ(errors.text(), "");
}

TEST(X11Clipboard, AnotherClientGetsTheTextInEachTargetWhileAWindowIsPolled)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(160, 120, 32), "clipboard");
    kx::Clipboard::setString(sample + kx::String::fromUtf8(" \xC5\x93"));
    Requestor requestor;
    // The requestor waits on the same thread that owns the window, so the window's events have to
    // be handled inside that wait for the request to be answered.
    const auto poll = [&window]
    {
        kx::Event event;
        while (window.pollEvent(event))
        {
        }
    };
    const Atom utf8 = requestor.test.atom("UTF8_STRING");
    const std::string expected = sampleUtf8 + " \xC5\x93";

    const Reply asUtf8 = requestor.ask("UTF8_STRING", poll);
    ASSERT_TRUE(asUtf8.answered);
    EXPECT_EQ(asUtf8.type, utf8);
    EXPECT_EQ(asUtf8.bytes, expected);
    const Reply asText = requestor.ask("TEXT", poll);
    EXPECT_EQ(asText.type, utf8);
    EXPECT_EQ(asText.bytes, expected);
    // Latin-1, with what it lacks as question marks.
    const Reply asString = requestor.ask("STRING", poll);
    EXPECT_EQ(asString.type, Atom(XA_STRING));
    // One question mark for each character, not for each byte: two for the three-byte pair, one
    // for the four-byte character and one for the appended \xC5\x93, which Latin-1 lacks as well.
    EXPECT_EQ(asString.bytes, "Gr\xFC\xDF"
                              "e, ?? ? ?");

    const Reply targets = requestor.ask("TARGETS", poll);
    EXPECT_EQ(targets.type, Atom(XA_ATOM));
    ASSERT_EQ(targets.bytes.size(), 4 * sizeof(long));
    const auto* atoms = reinterpret_cast<const long*>(targets.bytes.data());
    const Atom offered[] = {requestor.test.atom("TARGETS"), utf8, XA_STRING,
                            requestor.test.atom("TEXT")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Atom(atoms[i]), offered[i]) << i;

    // A text of a mebibyte in one piece.
    std::string large;
    // Whole samples of 20 bytes are added until the size reaches 1048576, which gives 52429 of
    // them, or 1048580 bytes, with no character cut at the end.
    while (large.size() < (1u << 20))
        large += sampleUtf8;
    kx::Clipboard::setString(kx::String::fromUtf8(large));
    EXPECT_EQ(requestor.ask("UTF8_STRING", poll).bytes, large);

    // A target that is not offered must be refused, not ignored: a requestor without any reply
    // would sit out its whole wait.
    const Reply unknown = requestor.ask("image/png", poll);
    EXPECT_TRUE(unknown.answered);
    EXPECT_EQ(unknown.property, Atom(None));
    EXPECT_EQ(errors.text(), "");
}

// A program that set the clipboard and then only waits for events still
// answers; a synthetic resize ends the wait once the requestor has its reply.
TEST(X11Clipboard, AnotherClientGetsTheTextWhileAWindowWaitsForEvents)
{
    kx::Window window(kx::VideoMode(160, 120, 32), "waiting");
    kx::Clipboard::setString(sample);
    Reply reply;
    std::thread other(
        [&reply, handle = window.getSystemHandle()]
        {
            Requestor requestor;
            // Nothing to pump here, since the main thread is in waitEvent at the same time. If no
            // reply comes, the wait still ends after ten seconds and the resize below is sent, so
            // the main thread does not hang.
            reply = requestor.ask("UTF8_STRING", [] {});
            XEvent resize{};
            resize.xconfigure.type = ConfigureNotify;
            resize.xconfigure.event = handle;
            resize.xconfigure.window = handle;
            // A size other than the window's 160 by 120, so that the event counts as a resize.
            resize.xconfigure.width = 170;
            resize.xconfigure.height = 130;
            XSendEvent(requestor.test.display, handle, False, StructureNotifyMask, &resize);
            XFlush(requestor.test.display);
        });
    kx::Event event;
    while (window.waitEvent(event) && event.type != kx::EventType::Resized)
    {
    }
    // The reply is a plain object written by the other thread; only the join makes it sound to
    // read.
    other.join();
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.bytes, sampleUtf8);
}

TEST(X11Clipboard, TextAnotherClientOwnsIsReadAndReplacesTheLibrarysOwn)
{
    ErrCapture errors;
    kx::Clipboard::setString(kx::String::fromUtf8("the library's"));
    Owner owner;
    owner.bytes = sampleUtf8;
    owner.start();
    EXPECT_EQ(kx::Clipboard::getString(), sample);
    // Taking it back makes the library the owner again.
    kx::Clipboard::setString(kx::String::fromUtf8("again"));
    EXPECT_NE(clipboardOwner(owner.test), owner.window);
    EXPECT_EQ(kx::Clipboard::getString(), kx::String::fromUtf8("again"));
    EXPECT_EQ(errors.text(), "");
}

TEST(X11Clipboard, AnOwnerWithoutUtf8IsReadInLatin1)
{
    ErrCapture errors;
    Owner owner;
    owner.bytes = "Gr\xFC\xDF"
                  "e";
    owner.utf8 = false;
    owner.start();
    EXPECT_EQ(kx::Clipboard::getString(), kx::String::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                                               "e"));
    EXPECT_EQ(errors.text(), "");
}

TEST(X11Clipboard, ALargeTextIsReadInPieces)
{
    ErrCapture errors;
    Owner owner;
    // The running number makes every line different, so a piece that is lost, repeated or out of
    // order changes the result.
    for (int i = 0; owner.bytes.size() < 100000; ++i)
        owner.bytes += sampleUtf8 + std::to_string(i) + "\n";
    owner.pieceSize = 4096;
    owner.start();
    // Pieces are cut by bytes, not characters: the third ends at byte 12288, two bytes into a
    // three-byte character. The text comes out right only if the pieces are joined before they are
    // decoded.
    EXPECT_EQ(kx::Clipboard::getString().toUtf8(), owner.bytes);
    // The text is 100015 bytes long: 24 full pieces of 4096, one of 1711 and the empty one, so
    // 100015 / 4096 + 2 = 26.
    EXPECT_EQ(owner.piecesSent.load(), int(owner.bytes.size() / 4096 + 2));
    EXPECT_EQ(errors.text(), "");
}

// The read waits on a thread of its own while a window is polled on the main
// thread: the poll does not wait for the read.
TEST(X11Clipboard, AnOwnerThatNeverAnswersGivesAnEmptyTextAndOneLine)
{
    ErrCapture errors;
    kx::Window window(kx::VideoMode(160, 120, 32), "polled meanwhile");
    Owner owner;
    owner.answers = false;
    owner.start();
    std::atomic<bool> readDone{false};
    kx::String read = kx::String::fromUtf8("not read");
    std::thread reader(
        [&]
        {
            read = kx::Clipboard::getString();
            readDone = true;
        });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Once the owner has seen a request, the read is known to be under way, so the polling below
    // really happens during it.
    while (owner.requestsSeen == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kx::Event event;
    while (window.pollEvent(event))
    {
    }
    // Still unfinished after the window's queue was emptied, which shows that polling did not wait
    // for the reader. The text itself is looked at only after the join, as it is not atomic.
    EXPECT_FALSE(readDone);
    reader.join();
    EXPECT_EQ(read, kx::String());
    EXPECT_EQ(errors.text(), "Failed to read the clipboard: its owner did not answer\n");
}
