/* Silences ALSA's own messages on the calling thread. In C because ALSA's
   header declares snd_lib_error_set_local outside its extern "C" block, so
   C++ cannot call it. */
#ifndef KELMO_AUDIO_ALSA_QUIET_H
#define KELMO_AUDIO_ALSA_QUIET_H

#ifdef __cplusplus
extern "C"
{
#endif

    /* Sets the calling thread's ALSA message handler to one that drops
       every message (quiet != 0) or back to the one it had before. */
    void kelmoAlsaQuietThisThread(int quiet);

#ifdef __cplusplus
}
#endif

#endif
