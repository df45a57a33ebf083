/*
 * Starts a script as a child process with its standard output on a pipe, and reads the first line
 * from there to learn the port. Failures on the way are left in error_ with port_ not above 0,
 * which is what running() tests. The destructor ends the child and closes the pipe, also after a
 * start that failed halfway.
 */
#include "platform/http/LocalService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace rr::test {

std::string SourceDir() {
  std::string here = __FILE__;  // …/tests/platform/http/LocalService.cpp
  // Four cuts take off LocalService.cpp, http, platform and tests, leaving the root of the tree.
  for (int i = 0; i < 4; ++i) here = here.substr(0, here.rfind('/'));
  return here;
}

LocalService::LocalService(const std::string& script, const std::vector<std::string>& args, double startSeconds) {
  int fds[2];
  // Close-on-exec keeps both ends out of other children; the copy made by dup2 onto standard
  // output doesn't inherit the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe";
    return;
  }
  // A script marked executable runs by its own first line (a service on the system's Python and its
  // packages); any other through python3.
  const bool direct = access(script.c_str(), X_OK) == 0;
  std::vector<std::string> words = direct ? std::vector<std::string>{script}
                                          : std::vector<std::string>{"python3", "-u", script};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not change until the spawn is done.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end open, read would never report the end of the pipe if the child
  // died early.
  close(fds[1]);
  out_ = fds[0];
  if (rc != 0) {
    error_ = words[0] + " did not start: " + std::strerror(rc);
    return;
  }
  pid_ = pid;
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(startSeconds);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      error_ = "the service printed no port in time";
      return;
    }
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check above.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
      error_ = "the service ended before printing its port";
      return;
    }
    line.append(buf, static_cast<size_t>(n));
  }
  // "port N", or "listening on http://HOST:PORT".
  if (line.rfind("port ", 0) == 0) {
    port_ = std::atoi(line.c_str() + 5);
  } else if (line.rfind("listening on http://127.0.0.1:", 0) == 0) {
    port_ = std::atoi(line.c_str() + std::strlen("listening on http://127.0.0.1:"));
  }
  if (port_ <= 0) error_ = "unexpected first line: " + line;
}

LocalService::~LocalService() {
  // The guard matters: kill with a pid of -1 would signal every process this user may signal.
  // waitpid then reaps the child.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string LocalService::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

int ClosedLoopbackPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free one, which getsockname reads back.
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace rr::test
