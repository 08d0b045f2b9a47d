#pragma once
// A SQLite file layer over the system's own, for durability tests: while installed (as the default,
// so a store opened meanwhile uses it) its file writes can fail the way a full disk makes them fail,
// or kill the process at the n-th write, before that write reaches the file.

namespace testing_support {

class FaultyVfs {
public:
    FaultyVfs();  // installs it as the default
    ~FaultyVfs(); // puts the system's back; close every store opened through it first
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every write from now on fails with "database or disk is full", until set back.
    static void failWrites(bool fail);
    // SIGKILL at the n-th write from now (1 = the next one); 0 disarms.
    static void killAtWrite(int n);
    // Writes that reached the file since the last killAtWrite.
    static int writes();
};

} // namespace testing_support
