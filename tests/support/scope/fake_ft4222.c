/* A stand-in for the bridge's vendor library, built as a shared library for tests of the run-time
 * loader: it exports the six calls the program resolves, with the signatures the program declares,
 * records each call as a line of text and answers like a bridge that reads fine. Tests steer it and read
 * the record through the fake_ft4222_* calls.
 *
 * Loaded by the real program (as libft4222.so), it is steered from outside: while the file named by
 * FAKE_FT4222_GATE does not exist, reads wait, so a test sees the panel before the first frame. */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define FAKE_HANDLE ((void*)0x4222)

static char calls[8192];
static uint16_t read_count = 0xFFFF; /* 0xFFFF: as many bytes as asked for */

static void record(const char* format, ...) {
  const size_t used = strlen(calls);
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(calls + used, sizeof calls - used, format, arguments);
  va_end(arguments);
}

static unsigned handle_ok(void* handle) { return handle == FAKE_HANDLE; }

static void wait_for_gate(void) {
  const char* gate = getenv("FAKE_FT4222_GATE");
  if (gate == NULL) return;
  const struct timespec pause = {0, 10 * 1000 * 1000};
  while (access(gate, F_OK) != 0) nanosleep(&pause, NULL);
}

uint32_t FT_OpenEx(void* argument, uint32_t flags, void** handle) {
  record("FT_OpenEx %s %u;", (const char*)argument, (unsigned)flags);
  *handle = FAKE_HANDLE;
  return 0;
}

uint32_t FT_Close(void* handle) {
  record("FT_Close %u;", handle_ok(handle));
  return 0;
}

int FT4222_SPIMaster_Init(void* handle, int io_lines, int clock_divider, int clock_polarity, int clock_phase,
                          uint8_t chip_select_map) {
  record("FT4222_SPIMaster_Init %u %d %d %d %d %u;", handle_ok(handle), io_lines, clock_divider, clock_polarity,
         clock_phase, (unsigned)chip_select_map);
  return 0;
}

int FT4222_SetClock(void* handle, int clock_code) {
  record("FT4222_SetClock %u %d;", handle_ok(handle), clock_code);
  return 0;
}

int FT4222_SPIMaster_SingleRead(void* handle, uint8_t* buffer, uint16_t size, uint16_t* size_read,
                                int end_transaction) {
  wait_for_gate();
  record("FT4222_SPIMaster_SingleRead %u %u %d;", handle_ok(handle), (unsigned)size, end_transaction);
  for (uint16_t i = 0; i < size; ++i) buffer[i] = (uint8_t)(i ^ (i >> 8));
  *size_read = read_count == 0xFFFF ? size : read_count;
  return 0;
}

int FT4222_UnInitialize(void* handle) {
  record("FT4222_UnInitialize %u;", handle_ok(handle));
  return 0;
}

/* The calls made since the last reset, each "name arguments;". Handles show as 1 when they are the
 * one this library handed out. */
const char* fake_ft4222_calls(void) { return calls; }

/* Forgets the calls and sets how many bytes the next reads report (0xFFFF: all). */
void fake_ft4222_reset(uint16_t count) {
  calls[0] = '\0';
  read_count = count;
}
