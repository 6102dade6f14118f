#!/bin/bash
# Prints the architecture the tests run as: i686 (the programs as shipped) where this machine's
# kernel runs 32-bit code, x86_64 where it does not (a kernel started without IA-32 emulation
# refuses every 32-bit program, Wine's own 32-bit loader included).
if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo i686; else echo x86_64; fi
