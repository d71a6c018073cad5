/* The Vorbis decoder's implementation, compiled once into the library from
   the system's header. It reads only what VorbisDecoder.cpp pushes to it,
   pages the checks have passed, and allocates only inside the arena it is
   given. */
#include "StbVorbis.h"

#include <stb/stb_vorbis.h>
