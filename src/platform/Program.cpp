/*
 * Runs `work` while a StopSignal is alive, and turns running out of memory into a reported error
 * with status 1. If a stop signal arrived, the process then ends as if killed by it.
 */
#include "platform/Program.h"

#include <new>

#include "platform/StopSignal.h"

namespace program {

int runStoppable(const char* name, unsigned stopGraceSeconds, const char* memoryAdvice,
                 const std::function<int()>& work) {
    int status = 0;
    int signal = 0;
    {
        const StopSignal stopSignal(stopGraceSeconds);
        try {
            status = work();
        } catch (const std::bad_alloc&) {
            reportError(name, std::string("ran out of memory; ") + memoryAdvice);
            status = 1;
        }
        // Read while stopSignal still exists; the process ends by the signal only after that
        // object's scope closes.
        signal = StopSignal::received();
    }
    if (signal != 0) {
        StopSignal::endAsKilled(signal);
    }
    return status;
}

}  // namespace program
