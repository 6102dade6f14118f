#!/bin/bash
#   tools/build-deps.sh <i686|x86_64>
# Static libraries of zlib, libjpeg-turbo, libpng, libtiff, giflib, OpenJPEG and GoogleTest,
# built from Debian source packages. The result lives in a cache folder keyed by the source
# versions, the compiler and this script; ~/.cache/pagora/deps-<arch> points at the one built or
# found last. The last line printed ends in that folder: builds use it, not the link, which a
# work tree with another key may point elsewhere meanwhile. With a warm cache this only computes
# the key.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/.." && pwd)"
SELF="$HERE/$(basename "$0")"
ARCH="${1:-i686}"
CACHE="$HOME/.cache/pagora"
TC="$ROOT/cmake/toolchain-$ARCH-w64-mingw32.cmake"
CC=$ARCH-w64-mingw32-gcc-posix
AR=$ARCH-w64-mingw32-ar
JOBS="${JOBS:-$(nproc)}"
SOURCES=(zlib libjpeg-turbo libpng1.6 tiff giflib openjpeg2)

source_version() { apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/{print $2; exit}'; }

key_text() {
  local p
  for p in "${SOURCES[@]}"; do echo "$p $(source_version "$p")"; done
  echo "googletest $(dpkg-query -W -f='${Version}' googletest)"
  $CC --version | head -n 1
  cat "$SELF" "$TC" "$ROOT/cmake/toolchain-common.cmake"
}
KEY=$(key_text | sha256sum | cut -c1-16)
PREFIX="$CACHE/deps-$ARCH-$KEY"
mkdir -p "$CACHE"
# Work trees built at the same time share the cache: one builds, the others wait for its result
# instead of removing the folders it is filling.
exec 9> "$CACHE/build-deps-$ARCH.lock"
flock 9
if [ -f "$PREFIX/versions.txt" ]; then
  ln -sfn "$PREFIX" "$CACHE/deps-$ARCH"
  echo "build-deps: cached $PREFIX"
  exit 0
fi

WORK="$CACHE/work-$ARCH"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK" "$PREFIX"/{lib,include}
cd "$WORK"
for p in "${SOURCES[@]}"; do
  apt-get source -qq -o APT::Sandbox::User=root "$p" >/dev/null 2>&1 || apt-get source -qq "$p" >/dev/null
done
ZDIR=$(ls -d zlib-*/ | head -1); JDIR=$(ls -d libjpeg-turbo-*/ | head -1)
PDIR=$(ls -d libpng1.6-*/ | head -1); TDIR=$(ls -d tiff-*/ | head -1)
GDIR=$(ls -d giflib-*/ | head -1); ODIR=$(ls -d openjpeg2-*/ | head -1)

cm() {  # cm <srcdir> <builddir> [cmake options...]
  local src=$1 bld=$2; shift 2
  cmake -S "$src" -B "$bld" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$TC" -DDEPS_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@" > "$bld.log" 2>&1 \
    || { cat "$bld.log"; exit 1; }
}
ZOPTS=(-DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include")

# zlib: only the static target (upstream names it libzlibstatic.a on Windows)
cm "$ZDIR" b-zlib
cmake --build b-zlib -j"$JOBS" --target zlibstatic >> b-zlib.log
cp b-zlib/libzlibstatic.a "$PREFIX/lib/libz.a"
cp "$ZDIR/zlib.h" b-zlib/zconf.h "$PREFIX/include/"

# libjpeg-turbo (libjpeg 6b interface) with its SIMD code (assembled by nasm): a 12-megapixel
# photo decodes and encodes several times faster
cm "$JDIR" b-jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
   -DREQUIRE_SIMD=ON
cmake --build b-jpeg -j"$JOBS" --target jpeg-static >> b-jpeg.log
cp b-jpeg/libjpeg.a "$PREFIX/lib/"
cp "$JDIR"/{jpeglib.h,jmorecfg.h,jerror.h} b-jpeg/jconfig.h "$PREFIX/include/"

cm "$PDIR" b-png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
   -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON "${ZOPTS[@]}"
cmake --build b-png -j"$JOBS" >> b-png.log && cmake --install b-png >> b-png.log

# libtiff with the zlib and jpeg codecs only
cm "$TDIR" b-tiff -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
   -Dtiff-docs=OFF -Dcxx=OFF -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF \
   -Dtiff-opengl=OFF -Djpeg=ON -Dzlib=ON "${ZOPTS[@]}" \
   -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$PREFIX/include"
cmake --build b-tiff -j"$JOBS" >> b-tiff.log && cmake --install b-tiff >> b-tiff.log

# giflib: a plain Makefile upstream; the library is these files
mkdir -p b-gif
for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
  $CC -std=gnu99 -O2 -Wall -c "$GDIR/$f.c" -o "b-gif/$f.o" &
done
wait
$AR rcs "$PREFIX/lib/libgif.a" b-gif/*.o
cp "$GDIR/gif_lib.h" "$PREFIX/include/"

# OpenJPEG (users define OPJ_STATIC)
cm "$ODIR" b-ojp -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF \
   -DBUILD_DOC=OFF -DBUILD_PKGCONFIG_FILES=OFF
cmake --build b-ojp -j"$JOBS" >> b-ojp.log && cmake --install b-ojp >> b-ojp.log

cm /usr/src/googletest b-gtest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
cmake --build b-gtest -j"$JOBS" >> b-gtest.log && cmake --install b-gtest >> b-gtest.log

key_text > "$PREFIX/key.txt"
head -n 8 "$PREFIX/key.txt" > "$PREFIX/versions.txt"
ln -sfn "$PREFIX" "$CACHE/deps-$ARCH"
cd /; rm -rf "$WORK"
echo "build-deps: built $PREFIX"
