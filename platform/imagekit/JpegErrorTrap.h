#pragma once
// How libjpeg(-turbo)'s errors come back to the JPEG reader and writer. The library reports an
// error by calling back; the callback jumps back to the function that set the trap's jump point,
// which holds no object with a destructor, and the caller then destroys the codec.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorTrap
{
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Fills the trap's error manager: an error, and a warning that the data ended early (which would
// decode as grey below the cut), jump to the trap's jump point.
void InstallErrorTrap(JpegErrorTrap& trap);
