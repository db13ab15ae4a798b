/* Fuzz_Guard.h: the check that a fuzz target writes no file outside its private folder. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The folder the target may write in, and the one the fuzzer keeps what it finds in. */
void fuzz_guard_set(const char* privateFolder, const char* artifactFolder);
/* While armed, a write outside both stops the run. */
void fuzz_guard_arm(int on);

#ifdef __cplusplus
}
#endif
