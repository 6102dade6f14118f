// The e-book only reads pictures, but libtiff's JPEG codec writes as well as reads: its writing
// half would bring libjpeg's whole compressor (over 300 KB) into the program. The program links
// these in its place, each refusing as libjpeg refuses a feature left out of its build, through
// the error handler the caller set (libtiff's returns to it). Tests and the authoring program
// link the real compressor.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

void Refuse(j_compress_ptr cinfo) {
  cinfo->err->msg_code = JERR_NOT_COMPILED;
  (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
}

}  // namespace

void jpeg_CreateCompress(j_compress_ptr cinfo, int, size_t) { Refuse(cinfo); }
void jpeg_set_defaults(j_compress_ptr cinfo) { Refuse(cinfo); }
void jpeg_set_colorspace(j_compress_ptr cinfo, J_COLOR_SPACE) { Refuse(cinfo); }
void jpeg_set_quality(j_compress_ptr cinfo, int, boolean) { Refuse(cinfo); }
void jpeg_suppress_tables(j_compress_ptr cinfo, boolean) { Refuse(cinfo); }
void jpeg_start_compress(j_compress_ptr cinfo, boolean) { Refuse(cinfo); }
void jpeg_write_tables(j_compress_ptr cinfo) { Refuse(cinfo); }
void jpeg_finish_compress(j_compress_ptr cinfo) { Refuse(cinfo); }
JDIMENSION jpeg_write_scanlines(j_compress_ptr cinfo, JSAMPARRAY, JDIMENSION) {
  Refuse(cinfo);
  return 0;
}
JDIMENSION jpeg_write_raw_data(j_compress_ptr cinfo, JSAMPIMAGE, JDIMENSION) {
  Refuse(cinfo);
  return 0;
}
