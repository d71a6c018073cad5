/* An ALSA output of the tests' own, loaded by alsa-lib as the PCM type
 * "kelmotest" (ALSA's external plugin interface), that behaves the way real
 * devices do where ALSA's file plugin over the null device does not: it
 * takes only the format, rate and channels it is told, plays its frames at
 * its rate once started (so frames still in its buffer are lost unless
 * drained), may take only part of each write and may run dry once.
 *
 * Options (all optional):
 *   file "<path>"        every frame played is appended there, as received
 *   format "S16_LE"      the only sample format taken (or "FLOAT_LE")
 *   rate N               the only rate taken
 *   channels N           the only channel count taken
 *   buffer_min_bytes N   the smallest buffer it allows
 *   part N               at most N frames taken by each write
 *   xrun "state"         once N frames were taken (xrun_after N), it plays
 *                        them and runs dry, its state says so ("pointer":
 *                        the next look at its position reports it instead)
 */
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

enum xrun_mode
{
    XRUN_NONE,
    XRUN_STATE,
    XRUN_POINTER
};

struct kelmotest
{
    snd_pcm_ioplug_t io;
    FILE* out;
    unsigned part;
    enum xrun_mode xrun;
    snd_pcm_uframes_t xrun_after;
    int xrun_armed; /* the next look at the position reports it */
    int xrun_done;
    int took_part; /* the last transfer took only part of a write */
    /* frames taken since prepare, and frames of them played */
    unsigned char* pending;
    size_t pending_bytes;
    size_t pending_capacity;
    snd_pcm_uframes_t taken;
    snd_pcm_uframes_t played;
    snd_pcm_uframes_t taken_total;
    snd_pcm_uframes_t boundary; /* where positions wrap */
    struct timespec started;
    int running;
};

static size_t frame_bytes(const struct kelmotest* t)
{
    return snd_pcm_format_physical_width(t->io.format) / 8 * t->io.channels;
}

/* Plays (writes out) the next `frames` frames taken. */
static void play(struct kelmotest* t, snd_pcm_uframes_t frames)
{
    const size_t bytes = frames * frame_bytes(t);
    if (t->out && bytes > 0)
    {
        fwrite(t->pending, 1, bytes, t->out);
        fflush(t->out);
    }
    memmove(t->pending, t->pending + bytes, t->pending_bytes - bytes);
    t->pending_bytes -= bytes;
    t->played += frames;
}

static void play_all(struct kelmotest* t)
{
    play(t, t->taken - t->played);
}

static void forget_pending(struct kelmotest* t)
{
    t->pending_bytes = 0;
    t->taken = t->played = 0;
    t->running = 0;
}

/* Frames due by the clock since start, never more than were taken. */
static void play_due(struct kelmotest* t)
{
    if (!t->running)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double seconds =
        (double)(now.tv_sec - t->started.tv_sec) + (now.tv_nsec - t->started.tv_nsec) / 1e9;
    snd_pcm_uframes_t due = (snd_pcm_uframes_t)(seconds * t->io.rate);
    if (due > t->taken)
        due = t->taken;
    if (due > t->played)
        play(t, due - t->played);
}

/* Plays what it has and runs dry: in its state at once, or at the next
 * look at its position. */
static void run_dry(struct kelmotest* t)
{
    t->xrun_done = 1;
    if (t->xrun == XRUN_POINTER)
    {
        t->xrun_armed = 1;
        return;
    }
    play_all(t);
    snd_pcm_ioplug_set_state(&t->io, SND_PCM_STATE_XRUN);
}

static int kt_start(snd_pcm_ioplug_t* io)
{
    struct kelmotest* t = io->private_data;
    clock_gettime(CLOCK_MONOTONIC, &t->started);
    t->running = 1;
    return 0;
}

static int kt_stop(snd_pcm_ioplug_t* io)
{
    forget_pending(io->private_data);
    return 0;
}

static int kt_prepare(snd_pcm_ioplug_t* io)
{
    forget_pending(io->private_data);
    return 0;
}

static int kt_drain(snd_pcm_ioplug_t* io)
{
    play_all(io->private_data);
    return 0;
}

static snd_pcm_sframes_t kt_pointer(snd_pcm_ioplug_t* io)
{
    struct kelmotest* t = io->private_data;
    if (t->xrun_armed && t->xrun == XRUN_POINTER)
    {
        t->xrun_armed = 0;
        play_all(t);
        return -EPIPE;
    }
    play_due(t);
    return (snd_pcm_sframes_t)(t->boundary ? t->played % t->boundary : t->played);
}

static int kt_sw_params(snd_pcm_ioplug_t* io, snd_pcm_sw_params_t* params)
{
    struct kelmotest* t = io->private_data;
    return snd_pcm_sw_params_get_boundary(params, &t->boundary);
}

static snd_pcm_sframes_t kt_transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                                     snd_pcm_uframes_t offset, snd_pcm_uframes_t size)
{
    struct kelmotest* t = io->private_data;
    if (t->part > 0)
    {
        /* The transfer after a partial one is refused, so that the write
         * ends there with the part taken. */
        if (t->took_part)
        {
            t->took_part = 0;
            return -EAGAIN;
        }
        if (size > t->part)
        {
            size = t->part;
            t->took_part = 1;
        }
    }
    const size_t bytes = size * frame_bytes(t);
    if (t->pending_bytes + bytes > t->pending_capacity)
    {
        size_t capacity = (t->pending_bytes + bytes) * 2;
        unsigned char* grown = realloc(t->pending, capacity);
        if (!grown)
            return -ENOMEM;
        t->pending = grown;
        t->pending_capacity = capacity;
    }
    const unsigned char* from =
        (const unsigned char*)areas[0].addr + (areas[0].first + offset * areas[0].step) / 8;
    memcpy(t->pending + t->pending_bytes, from, bytes);
    t->pending_bytes += bytes;
    t->taken += size;
    t->taken_total += size;
    if (t->xrun != XRUN_NONE && !t->xrun_done && t->taken_total >= t->xrun_after)
        run_dry(t);
    return (snd_pcm_sframes_t)size;
}

static int kt_poll_revents(snd_pcm_ioplug_t* io, struct pollfd* pfd, unsigned int nfds,
                           unsigned short* revents)
{
    (void)nfds;
    unsigned long long ticks;
    if (pfd[0].revents & POLLIN)
        (void)!read(io->poll_fd, &ticks, sizeof ticks);
    *revents = (pfd[0].revents & POLLIN) ? POLLOUT : 0;
    return 0;
}

static int kt_close(snd_pcm_ioplug_t* io)
{
    struct kelmotest* t = io->private_data;
    if (t->out)
        fclose(t->out);
    close(io->poll_fd);
    free(t->pending);
    free(t);
    return 0;
}

static const snd_pcm_ioplug_callback_t callbacks = {
    .start = kt_start,
    .stop = kt_stop,
    .pointer = kt_pointer,
    .transfer = kt_transfer,
    .close = kt_close,
    .sw_params = kt_sw_params,
    .prepare = kt_prepare,
    .drain = kt_drain,
    .poll_revents = kt_poll_revents,
};

static int set_constraints(struct kelmotest* t, snd_pcm_format_t format, long rate, long channels,
                           long buffer_min)
{
    static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    unsigned int formats[] = {SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_FLOAT_LE};
    unsigned int format_count = 2;
    if (format != SND_PCM_FORMAT_UNKNOWN)
    {
        formats[0] = (unsigned int)format;
        format_count = 1;
    }
    int error;
    if ((error = snd_pcm_ioplug_set_param_list(&t->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access)) < 0 ||
        (error = snd_pcm_ioplug_set_param_list(&t->io, SND_PCM_IOPLUG_HW_FORMAT, format_count,
                                               formats)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&t->io, SND_PCM_IOPLUG_HW_CHANNELS,
                                                 channels ? channels : 1,
                                                 channels ? channels : 8)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&t->io, SND_PCM_IOPLUG_HW_RATE, rate ? rate : 8000,
                                                 rate ? rate : 192000)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&t->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64,
                                                 1 << 20)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&t->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 1024)) < 0 ||
        (error = snd_pcm_ioplug_set_param_minmax(&t->io, SND_PCM_IOPLUG_HW_BUFFER_BYTES,
                                                 buffer_min ? buffer_min : 128, 1 << 26)) < 0)
        return error;
    return 0;
}

SND_PCM_PLUGIN_DEFINE_FUNC(kelmotest)
{
    (void)root;
    const char* file = NULL;
    snd_pcm_format_t format = SND_PCM_FORMAT_UNKNOWN;
    long rate = 0, channels = 0, buffer_min = 0, part = 0, xrun_after = 0;
    enum xrun_mode xrun = XRUN_NONE;
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf)
    {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id;
        const char* text;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (!strcmp(id, "comment") || !strcmp(id, "type") || !strcmp(id, "hint"))
            continue;
        if (!strcmp(id, "file") && snd_config_get_string(n, &file) >= 0)
            continue;
        if (!strcmp(id, "format") && snd_config_get_string(n, &text) >= 0 &&
            (format = snd_pcm_format_value(text)) != SND_PCM_FORMAT_UNKNOWN)
            continue;
        if (!strcmp(id, "rate") && snd_config_get_integer(n, &rate) >= 0)
            continue;
        if (!strcmp(id, "channels") && snd_config_get_integer(n, &channels) >= 0)
            continue;
        if (!strcmp(id, "buffer_min_bytes") && snd_config_get_integer(n, &buffer_min) >= 0)
            continue;
        if (!strcmp(id, "part") && snd_config_get_integer(n, &part) >= 0)
            continue;
        if (!strcmp(id, "xrun_after") && snd_config_get_integer(n, &xrun_after) >= 0)
            continue;
        if (!strcmp(id, "xrun") && snd_config_get_string(n, &text) >= 0 &&
            (!strcmp(text, "state") || !strcmp(text, "pointer")))
        {
            xrun = !strcmp(text, "pointer") ? XRUN_POINTER : XRUN_STATE;
            continue;
        }
        SNDERR("kelmotest: unknown or malformed option %s", id);
        return -EINVAL;
    }
    if (stream != SND_PCM_STREAM_PLAYBACK)
        return -EINVAL;

    struct kelmotest* t = calloc(1, sizeof *t);
    if (!t)
        return -ENOMEM;
    t->part = (unsigned)part;
    t->xrun = xrun;
    t->xrun_after = (snd_pcm_uframes_t)xrun_after;
    if (file && !(t->out = fopen(file, "wb")))
    {
        const int error = errno;
        free(t);
        return -error;
    }
    /* Woken every millisecond to look whether room was made. */
    int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0)
    {
        const int error = errno;
        if (t->out)
            fclose(t->out);
        free(t);
        return -error;
    }
    struct itimerspec every = {{0, 1000000}, {0, 1000000}};
    timerfd_settime(timer, 0, &every, NULL);

    t->io.version = SND_PCM_IOPLUG_VERSION;
    t->io.name = "KELMO test output";
    t->io.callback = &callbacks;
    t->io.private_data = t;
    t->io.poll_fd = timer;
    t->io.poll_events = POLLIN;
    t->io.flags = SND_PCM_IOPLUG_FLAG_BOUNDARY_WA;
    int error = snd_pcm_ioplug_create(&t->io, name, stream, mode);
    if (error < 0)
    {
        if (t->out)
            fclose(t->out);
        close(timer);
        free(t);
        return error;
    }
    if ((error = set_constraints(t, format, rate, channels, buffer_min)) < 0)
    {
        snd_pcm_ioplug_delete(&t->io);
        return error;
    }
    *pcmp = t->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(kelmotest);
