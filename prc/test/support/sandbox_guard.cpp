// The test programs set the clock, write the network files and fill the
// instrument's folders as c_core does on the instrument; only the sandbox
// (which ctest starts each of them in) makes that harmless. Started on its
// own, a test program stops before any test runs.

#include <cstdio>
#include <cstdlib>

namespace {

const bool inside_sandbox = [] {
    if (getenv("SANDBOX_STATE"))
        return true;
    fputs("This test program runs only inside the sandbox: start it through ctest, or as\n"
          "prc/src/sim/sandbox/sandbox -- PROGRAM [ARGS].\n",
          stderr);
    exit(2);
}();

} // namespace
