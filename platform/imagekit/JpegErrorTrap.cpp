#include "platform/imagekit/JpegErrorTrap.h"

#include <jerror.h>

namespace {

[[noreturn]] void JumpOnError(j_common_ptr cinfo)
{
    longjmp(reinterpret_cast<JpegErrorTrap*>(cinfo->err)->jump, 1);
}

// A file that ends early would decode as grey below the cut: refuse it as a failed read. Other
// warnings (stray bytes between markers and the like) leave a usable picture.
void FailOnPrematureEnd(j_common_ptr cinfo, int nLevel)
{
    if (nLevel < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        cinfo->err->error_exit(cinfo);
}

} // namespace

void InstallErrorTrap(JpegErrorTrap& trap)
{
    jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = JumpOnError;
    trap.mgr.emit_message = FailOnPrematureEnd;
}
