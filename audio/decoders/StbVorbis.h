/* The settings the Vorbis decoder's implementation (StbVorbis.c) is compiled
   with, which every file including its header must share: the push API
   only (the decoder reads nothing by itself) and at most 8 channels. */
#ifndef KELMO_AUDIO_STB_VORBIS_H
#define KELMO_AUDIO_STB_VORBIS_H

#define STB_VORBIS_NO_PULLDATA_API
#define STB_VORBIS_MAX_CHANNELS 8

#endif
