// BenchProcessor.h: keeps a benchmark on the one processor it runs on, so that the timings
// it sets against each other are taken on the same processor.
#pragma once
#include <sched.h>

namespace bench {

// Keeps this process, and the processes it starts, on the processor it runs on now. The
// processors of a virtual machine need not be equally fast at one moment (here they were
// seen to differ by a factor of two for minutes at a time), so a ratio of a time taken on
// one to a time taken on another measures the processors, not the work. A run that is
// already held to one processor (`taskset -c N`) is left as it is.
inline void stayOnOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int now = sched_getcpu();
    if (now < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 1) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(now, &one);
    sched_setaffinity(0, sizeof one, &one);
}

}  // namespace bench
