/*
 * Swaps the calling thread's ALSA message handler for one that drops every message, and puts the
 * old one back on request.
 */
#include "AlsaQuiet.h"

#include <alsa/asoundlib.h>

#include <stdarg.h>

static void kelmoAlsaIgnore(const char* file, int line, const char* function, int error,
                            const char* format, va_list arguments)
{
    (void)file;
    (void)line;
    (void)function;
    (void)error;
    (void)format;
    (void)arguments;
}

/* One slot per thread, so quiet calls must not nest. */
static _Thread_local snd_local_error_handler_t kelmoAlsaPrevious;

void kelmoAlsaQuietThisThread(int quiet)
{
    if (quiet)
        kelmoAlsaPrevious = snd_lib_error_set_local(kelmoAlsaIgnore);
    else
        snd_lib_error_set_local(kelmoAlsaPrevious);
}
