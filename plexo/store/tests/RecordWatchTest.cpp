// Once the record blocks are watched, any write to a record, from any thread
// or by the kernel, counts as a change (and is made); reads do not; a fault
// elsewhere still ends the program as before.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <thread>

#include "StoreTest.h"
#include "store/RecordKernelWrites.h"
#include "store/RecordLife.h"
#include "store/RecordWatch.h"

namespace {

class RecordWatch : public StoreTest {};

TEST_F(RecordWatch, AnyWriteToARecordCountsAsAChange) {
  Polygon *square = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  PolygonBead *bead = square->FirstBead;
  Vertex *corner = bead->Vertex;
  PolygonBead *spare = NewPolygonBead();
  struct Case {
    const char *what;
    std::function<void()> write;
  } cases[] = {
      {"a vertex moved", [&] { corner->Coordinate[0] = 0.5; }},
      {"a bead's texture coordinate", [&] { bead->TextureCoord[1] = 2; }},
      {"a polygon's lighting", [&] { square->Lighting = Smooth; }},
      {"a copy over a record", [&] { std::memset(bead->Normal, 0, sizeof bead->Normal); }},
      {"a write on another thread", [&] { std::thread([&] { square->Flag = 7; }).join(); }},
      {"a record freed", [&] { FreePolygonBead(spare); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    long mark = WatchRecordWrites();
    ASSERT_GE(mark, 0);
    double read = corner->Coordinate[0] + square->Normal[2];
    EXPECT_TRUE(RecordsUnchangedSince(mark)) << read;
    c.write();
    EXPECT_FALSE(RecordsUnchangedSince(mark));
    EXPECT_GE(WatchRecordWrites(), 0);  // watched again, and the write was kept
  }
  EXPECT_EQ(corner->Coordinate[0], 0.5);
  EXPECT_EQ(bead->TextureCoord[1], 2.0f);
  EXPECT_EQ(square->Lighting, Smooth);
  EXPECT_EQ(square->Flag, 7);
}

// The kernel's copies into a record arrive whole (a read-only block would
// fail them without a fault), by whichever of the library's calls.
TEST_F(RecordWatch, TheKernelsCopiesIntoARecordArrive) {
  Vertex *vertex = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})->FirstBead->Vertex;
  double *into = vertex->Coordinate;
  const size_t bytes = sizeof vertex->Coordinate;
  int pipeEnds[2], sockets[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  int file = memfd_create("records", 0);
  ASSERT_GE(file, 0);
  FILE *stream = fdopen(pipeEnds[0], "r");
  ASSERT_NE(stream, nullptr);
  setvbuf(stream, nullptr, _IONBF, 0);  // straight into the record
  struct Case {
    const char *what;
    int source;  // where the values are written first
    std::function<ssize_t()> copy;
  } cases[] = {
      {"read", pipeEnds[1], [&] { return read(pipeEnds[0], into, bytes); }},
      {"pread", file, [&] { return pread(file, into, bytes, 0); }},
      {"recv", sockets[1], [&] { return recv(sockets[0], into, bytes, 0); }},
      {"readv", pipeEnds[1],
       [&] {
         iovec parts[2] = {{into, bytes / 3}, {into + 1, bytes - bytes / 3}};
         return readv(pipeEnds[0], parts, 2);
       }},
      {"fread", pipeEnds[1], [&] { return (ssize_t)(fread(into, 1, bytes, stream)); }},
      {"preadv2", file,
       [&] {
         iovec part = {into, bytes};
         return preadv2(file, &part, 1, 0, 0);
       }},
      {"recvmmsg", sockets[1],
       [&] {
         iovec part = {into, bytes};
         mmsghdr message = {};
         message.msg_hdr.msg_iov = &part;
         message.msg_hdr.msg_iovlen = 1;
         return recvmmsg(sockets[0], &message, 1, 0, nullptr) == 1 ? (ssize_t)message.msg_len : -1;
       }},
      {"fread_unlocked", pipeEnds[1], [&] { return (ssize_t)(fread_unlocked(into, 1, bytes, stream)); }},
      {"__read_chk", pipeEnds[1], [&] { return __read_chk(pipeEnds[0], into, bytes, bytes); }},
      {"__fread_chk", pipeEnds[1], [&] { return (ssize_t)(__fread_chk(into, bytes, 1, bytes, stream)); }},
  };
  double value = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const double sent[3] = {value, value + 1, value + 2};
    value += 3;
    ASSERT_EQ(c.source == file ? pwrite(file, sent, bytes, 0) : write(c.source, sent, bytes), (ssize_t)bytes);
    long mark = WatchRecordWrites();
    ASSERT_GE(mark, 0);
    EXPECT_EQ(c.copy(), (ssize_t)bytes);
    EXPECT_FALSE(RecordsUnchangedSince(mark));
    EXPECT_EQ(into[0], sent[0]);
    EXPECT_EQ(into[2], sent[2]);
  }
  fclose(stream);
  for (int fd : {pipeEnds[1], sockets[0], sockets[1], file}) close(fd);
}

// A handler that blocks SIGSEGV lifts the watch before it writes a record.
Vertex *handlersVertex = nullptr;
void WriteARecord(int) {
  LiftRecordWatch();
  handlersVertex->Coordinate[1] = 4;
}

TEST_F(RecordWatch, AHandlerBlockingFaultsWritesARecord) {
  handlersVertex = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})->FirstBead->Vertex;
  struct sigaction action = {}, before = {};
  action.sa_handler = WriteARecord;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGSEGV);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  long mark = WatchRecordWrites();
  ASSERT_GE(mark, 0);
  raise(SIGUSR1);
  EXPECT_FALSE(RecordsUnchangedSince(mark));
  EXPECT_EQ(handlersVertex->Coordinate[1], 4);
  sigaction(SIGUSR1, &before, nullptr);
}

// TV_RECORD_WATCH=off: never watched, and every drawing is checked.
TEST_F(RecordWatch, TheSettingTurnsTheWatchOff) {
  Vertex *vertex = MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})->FirstBead->Vertex;
  setenv("TV_RECORD_WATCH", "off", 1);
  long mark = WatchRecordWrites();
  unsetenv("TV_RECORD_WATCH");
  EXPECT_EQ(mark, -1);
  EXPECT_FALSE(RecordsUnchangedSince(mark));
  double *into = vertex->Coordinate;
  const double sent[3] = {7, 8, 9};
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(write(pipeEnds[1], sent, sizeof sent), (ssize_t)sizeof sent);
  EXPECT_EQ(read(pipeEnds[0], into, sizeof sent), (ssize_t)sizeof sent);
  EXPECT_EQ(into[1], 8);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST_F(RecordWatch, ABlockMappedOrUnmappedCountsAsAChange) {
  long mark = WatchRecordWrites();
  ASSERT_GE(mark, 0);
  RecordBlockMapped();
  EXPECT_FALSE(RecordsUnchangedSince(mark));
  mark = WatchRecordWrites();
  ASSERT_GE(mark, 0);
  RecordBlocksUnmapping();
  EXPECT_FALSE(RecordsUnchangedSince(mark));
}

// A fault that is not the watch's (a read-only page of its own, faulting as
// a watched block does; a null pointer; a signal sent by a program) goes on
// as it would have: to the program's own trap set before the watch, else it
// ends the program.
void Trap(int) { _exit(3); }

// A real null-pointer fault: the sanitizer's own check would end the
// program before it.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
  volatile int *null = nullptr;
  *null = 1;
}

TEST_F(RecordWatch, AFaultOutsideTheRecordsGoesOnAsBefore) {
  struct Case {
    const char *what;
    void (*fault)();
  } faults[] = {
      {"a read-only page",
       [] {
         void *page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         if (page == MAP_FAILED) _exit(2);
         *static_cast<volatile int *>(page) = 1;
       }},
      {"a null pointer", WriteThroughNull},
      {"a signal sent", [] { kill(getpid(), SIGSEGV); }},
  };
  for (const Case &c : faults) {
    SCOPED_TRACE(c.what);
    for (bool trapped : {true, false}) {
      auto run = [&] {
        signal(SIGSEGV, trapped ? Trap : SIG_DFL);
        MakePolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        if (WatchRecordWrites() < 0) _exit(1);
        c.fault();
        _exit(0);
      };
      if (trapped)
        EXPECT_EXIT(run(), testing::ExitedWithCode(3), "");
      else
        EXPECT_EXIT(run(), testing::KilledBySignal(SIGSEGV), "");
    }
  }
}

}  // namespace
