#pragma once
// A local web service run as a child process for one test: started on a free loopback port (it
// prints "port N" or "listening on http://127.0.0.1:N" first), stopped (its own pid only) when the
// test ends.
#include <string>
#include <vector>

namespace rr::test {

class LocalService {
 public:
  // Runs `script args...` (through python3 unless it is executable); waits up to `startSeconds`
  // for the port line.
  LocalService(const std::string& script, const std::vector<std::string>& args = {}, double startSeconds = 10);
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string base() const;
  // What went wrong at start, if it did.
  const std::string& error() const { return error_; }

 private:
  int pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string error_;
};

// The directory of this source tree's tests (for their scripts) and its tools.
std::string SourceDir();

// A loopback port that nothing listens on (bound, then closed).
int ClosedLoopbackPort();

}  // namespace rr::test
