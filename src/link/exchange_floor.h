#pragma once
// The least time the link's own timings allow for the exchanges with a set:
// 2 ms before each line the PC sends and 4 ms before each of its bytes, the
// fixed waits after "PROG", "LECTURE" and "FIN", and the set's answers at
// 9600 baud (10 bits a byte). No set is faster; a workshop compares its
// time per set with it to see what its fixtures and cables cost.
namespace px3 {

struct ExchangeFloor {
  double readMs = 0;     // a whole read: a backup, or a verification
  double programMs = 0;  // a programming up to the confirmed end
  // What a fleet does with each set: its backup, its programming, its
  // verification.
  double ReadProgramVerifyMs() const { return readMs + programMs + readMs; }
};

ExchangeFloor LinkExchangeFloor();

}  // namespace px3
