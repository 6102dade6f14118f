/* Preloaded into 32-bit programs that run under qemu's user-mode emulator.
 *
 * The emulator writes -1 into the trap number of the i386 signal frame. Wine decides what a fault
 * was from that number: -1 turns a bad memory access into an illegal-instruction exception and
 * hides guard-page faults (stack growth, PAGE_GUARD) from it. This library wraps every
 * SA_SIGINFO handler the program installs and, only when the frame says -1, fills in the trap
 * number the processor would have given, derived from the signal and its si_code.
 *
 * Built twice: for i386 (the real wrapper) and for the host (empty), so one LD_PRELOAD value with
 * $LIB serves the emulated 32-bit processes and the native 64-bit ones alike.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stddef.h>
#include <ucontext.h>

#if defined(__i386__)

enum {
    TRAP_DIVIDE = 0, TRAP_DEBUG = 1, TRAP_BREAKPOINT = 3, TRAP_OVERFLOW = 4, TRAP_INVALID_OPCODE = 6,
    TRAP_PROTECTION = 13, TRAP_PAGE_FAULT = 14, TRAP_FPU = 16, TRAP_ALIGNMENT = 17
};

typedef void (*info_handler)(int, siginfo_t *, void *);
typedef int (*sigaction_fn)(int, const struct sigaction *, struct sigaction *);

static info_handler saved_handlers[_NSIG];

static int trap_of(int sig, int code)
{
    switch (sig) {
    case SIGSEGV: return code == SEGV_MAPERR || code == SEGV_ACCERR ? TRAP_PAGE_FAULT : TRAP_PROTECTION;
    case SIGBUS:  return code == BUS_ADRALN ? TRAP_ALIGNMENT : TRAP_PROTECTION;
    case SIGILL:  return TRAP_INVALID_OPCODE;
    case SIGTRAP: return code == TRAP_BRKPT || code == SI_KERNEL ? TRAP_BREAKPOINT : TRAP_DEBUG;
    case SIGFPE:
        if (code == FPE_INTDIV) return TRAP_DIVIDE;
        if (code == FPE_INTOVF) return TRAP_OVERFLOW;
        return TRAP_FPU;
    default:      return -1;
    }
}

/* Runs on whatever stack and segment registers the fault left: touches no TLS, no errno. */
__attribute__((force_align_arg_pointer))
static void fill_trap_number(int sig, siginfo_t *info, void *context)
{
    ucontext_t *uc = (ucontext_t *)context;
    if (uc && info && uc->uc_mcontext.gregs[REG_TRAPNO] == -1)
        uc->uc_mcontext.gregs[REG_TRAPNO] = trap_of(sig, info->si_code);
    saved_handlers[sig](sig, info, context);
}

int sigaction(int sig, const struct sigaction *act, struct sigaction *old)
{
    static sigaction_fn real_sigaction;
    if (!real_sigaction) real_sigaction = (sigaction_fn)dlsym(RTLD_NEXT, "sigaction");
    if (!act || sig <= 0 || sig >= _NSIG || !(act->sa_flags & SA_SIGINFO) || trap_of(sig, 0) < 0
        || act->sa_handler == SIG_DFL || act->sa_handler == SIG_IGN)
        return real_sigaction(sig, act, old);

    struct sigaction wrapped = *act;
    info_handler previous = saved_handlers[sig];
    saved_handlers[sig] = act->sa_sigaction;
    wrapped.sa_sigaction = fill_trap_number;
    int result = real_sigaction(sig, &wrapped, old);
    if (result != 0) saved_handlers[sig] = previous;
    else if (old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == fill_trap_number)
        old->sa_sigaction = previous;   /* callers see the handler they installed */
    return result;
}

#endif
