// Preloaded into luasession by the Ardour host tests. On a segmentation
// fault it writes the faulting call chain (module and exported function of
// each frame) to stderr and then dies as it would have, so a test can tell a
// heap that was already corrupt (a fault inside glibc's allocator) from a
// fault elsewhere, say in the plug-in.
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <ucontext.h>
#include <unistd.h>

namespace
{
void say (const char* text)
{
    if (text != nullptr)
        (void) ::write (STDERR_FILENO, text, std::strlen (text));
}

void onFault (int signal, siginfo_t*, void* context)
{
    void* frames[64];
    const int count = ::backtrace (frames, 64);
    int first = 0;
#if defined(__x86_64__)
    // Skip this handler and the kernel's signal frame.
    const auto pc = reinterpret_cast<void*> (static_cast<ucontext_t*> (context)->uc_mcontext.gregs[REG_RIP]);
    for (int i = 0; i < count; ++i)
        if (frames[i] == pc)
            first = i;
#else
    (void) context;
#endif
    say ("fault report: segmentation fault in");
    for (int i = first; i < count; ++i)
    {
        Dl_info info {};
        const bool known = ::dladdr (frames[i], &info) != 0;
        say (" ");
        say (known && info.dli_fname != nullptr ? ::basename (info.dli_fname) : "?");
        say ("!");
        say (known && info.dli_sname != nullptr ? info.dli_sname : "?");
    }
    say ("\n");
    ::signal (signal, SIG_DFL);
    ::raise (signal);
}

struct Install
{
    Install()
    {
        void* warm[1];
        ::backtrace (warm, 1); // loads the unwinder now, not in the handler
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset (&action.sa_mask);
        ::sigaction (SIGSEGV, &action, nullptr);
    }
} install;
} // namespace
