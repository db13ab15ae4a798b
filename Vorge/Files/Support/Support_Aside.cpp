// Support_Aside.cpp: the runner of work aside the front installed.
#include "Support/Support_Aside.h"

#include <utility>

namespace vorge {

namespace {

TAsideRunner& installed()
{
    static TAsideRunner runner;
    return runner;
}

}  // namespace

void RUNASIDE(const std::function<void()>& work)
{
    if (const TAsideRunner& runner = installed())
        runner(work);
    else
        work();
}

TAsideRunner RUNASIDE_SET(TAsideRunner runner)
{
    return std::exchange(installed(), std::move(runner));
}

}  // namespace vorge
