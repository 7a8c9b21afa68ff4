// The console on a real terminal, on POSIX systems: raw mode, the alternate
// screen, drawing the grid by difference, reading and decoding keys, and
// putting the terminal back on every way out, signals included.
//
// Until the screen is saved the program's output goes inline to the normal
// screen at the terminal's cursor; from then on the grid has the alternate
// screen to itself, and leaving it gives the operator back what was there.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "attachments/terminal.h"
#include "terminal/keys.h"
#include "terminal/render.h"
#include "text/dos_numbers.h"

namespace {

constexpr int In = 0;
constexpr int Out = 1;

// ---- Fixed restore strings --------------------------------------------
// Sent on every way out, the signal paths included, so they are literals.
// On the alternate screen: scroll region, colours, a visible cursor of the
// terminal's own default shape, line wrap, then back to the normal screen.
constexpr char AlternateRestore[] = "\x1b[r\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b[?1049l";
constexpr char AlternateRestoreLinux[] = "\x1b[r\x1b[0m\x1b[?25h\x1b[?0c\x1b[?7h\x1b[?1049l";
// Before the screen was saved only the colours can have changed.
constexpr char NormalRestore[] = "\x1b[0m\x1b[?25h";
constexpr char EnterAlternate[] = "\x1b[?1049h\x1b[?7l";

struct Terminal {
  bool started = false;
  bool ended = false;
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  bool inputEnded = false;
  bool alternate = false;  // the grid is on the alternate screen
  TerminalView view;
  DrawnScreen drawn;
  InlineState inlineOut;
  KeyDecoder decoder;
  int bells = 0;      // rung since the last flush
  int wakeRead = -1;  // self-pipe: signal handlers wake a waiting poll
  int wakeWrite = -1;
  std::string early;  // input that is no terminal, read at the start and not yet decoded
};
Terminal Term;

// ---- What the signal handlers may touch ---------------------------------
termios savedModes;                        // written once, before rawActive is set
volatile std::sig_atomic_t rawActive = 0;  // savedModes must be put back
volatile std::sig_atomic_t onAlternate = 0;
volatile std::sig_atomic_t linuxConsole = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t restored = 0;  // the terminal was put back already
int wakeWriteFd = -1;

// A terminal that takes no output for this long is not waited for on the
// way out: the modes are put back all the same.
constexpr int StuckOutputMs = 200;

void writeRaw(const char* text, std::size_t length) {
  while (length > 0) {
    pollfd out{Out, POLLOUT, 0};
    if (poll(&out, 1, StuckOutputMs) == 0) return;
    ssize_t n = write(Out, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: fixed bytes and tcsetattr only.
void putTerminalBack() {
  if (onAlternate) {
    if (linuxConsole)
      writeRaw(AlternateRestoreLinux, sizeof AlternateRestoreLinux - 1);
    else
      writeRaw(AlternateRestore, sizeof AlternateRestore - 1);
  } else {
    writeRaw(NormalRestore, sizeof NormalRestore - 1);
  }
  if (rawActive) tcsetattr(In, TCSANOW, &savedModes);
}

void emergencyRestore() {
  if (restored) return;
  restored = 1;
  putTerminalBack();
}

void wake() {
  if (wakeWriteFd < 0) return;
  int saved = errno;
  char byte = 0;
  ssize_t ignored = write(wakeWriteFd, &byte, 1);
  (void)ignored;
  errno = saved;
}

// Ctrl-C from the terminal driver (when raw mode is not on the input) is
// the Ctrl-Break: noticed at the next write or key read.
void onInterrupt(int) {
  SignalBreak();
  interrupted = 1;
  wake();
}

void onResize(int) {
  resized = 1;
  wake();
}

void handle(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

termios rawModes;
volatile std::sig_atomic_t stopping = 0;  // between a caught stop and its continuation

// Takes the terminal again after a stop: raw mode, the alternate screen, and
// a full redraw at the next flush (whatever ran meanwhile may have changed
// the modes and the screen).
void retakeTerminal() {
  if (rawActive) tcsetattr(In, TCSANOW, &rawModes);
  if (onAlternate) writeRaw(EnterAlternate, sizeof EnterAlternate - 1);
  continued = 1;
  resized = 1;
  wake();
}

// Continued after a stop that could not be caught (kill -STOP).
void onContinue(int) {
  if (!restored && !stopping) retakeTerminal();
}

// A job-control stop (kill -TSTP, or a stop from the shell): the shell gets
// its terminal back as it was, then the program stops; it carries on here
// when continued. Ctrl-Z typed is a key, since raw mode has no signal keys.
void onStop(int) {
  const int saved = errno;
  stopping = 1;
  if (!restored) putTerminalBack();
  handle(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued.
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  handle(SIGTSTP, onStop, SA_RESTART);
  if (!restored) retakeTerminal();
  stopping = 0;
  errno = saved;
}

// SIGTERM, SIGHUP (a dropped session): put the terminal back and leave.
void onTerminate(int sig) {
  emergencyRestore();
  _exit(128 + sig);
}

// A crash: put the terminal back, then die of the same signal (the handler
// was reset to the default on entry).
void onCrash(int sig) {
  emergencyRestore();
  raise(sig);
}

// A standard exit from anywhere still leaves the terminal sane.
void atExitRestore() {
  if (Term.started && !Term.ended) emergencyRestore();
}

// ---- Output ---------------------------------------------------------------

// The terminal is gone or refuses output: nothing can be shown any more.
[[noreturn]] void outputFailed() {
  Term.ended = true;
  if (rawActive) tcsetattr(In, TCSANOW, &savedModes);
  restored = 1;
  std::fputs(TerminalOutputFailedReport().c_str(), stderr);
  std::exit(DosDiskFull);
}

void drainWake();

// Ctrl-C (SIGINT) while the terminal takes no output: the break cannot be
// shown, so the program ends at once, as on SIGTERM, with the break's code.
[[noreturn]] void breakWhileStuck() {
  emergencyRestore();
  _exit(ExitBreak);
}

// Output goes in pieces, each once the terminal takes output, so a wait for
// a terminal that takes none (scrolling stopped, a pane paused) still
// notices a SIGINT.
constexpr std::size_t OutputPiece = 4096;

void send(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    pollfd fds[2] = {{Out, POLLOUT, 0}, {Term.wakeRead, POLLIN, 0}};
    if (poll(fds, Term.wakeRead >= 0 ? 2 : 1, -1) < 0) fds[0].revents = fds[1].revents = 0;
    if (fds[1].revents & POLLIN) drainWake();  // what woke it is still flagged for the input wait
    const bool writable = fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL);
    if (interrupted && !writable) breakWhileStuck();
    if (!writable) continue;
    ssize_t n = write(Out, data, std::min(left, OutputPiece));
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) outputFailed();
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void readSize() {
  winsize size{};
  int fd = Term.outputIsTerminal ? Out : Term.inputIsTerminal ? In : -1;
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    Term.view.rows = size.ws_row;
    Term.view.columns = size.ws_col;
  } else {
    Term.view.rows = ScreenRows;
    Term.view.columns = ScreenColumns;
  }
}

// ---- Input -----------------------------------------------------------------

void drainWake() {
  char buffer[64];
  while (read(Term.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

void enterRawMode() {
  if (tcgetattr(In, &savedModes) != 0) return;
  rawModes = savedModes;
  // Keys byte by byte, unechoed; Ctrl-C, Ctrl-S and Ctrl-Z arrive as bytes.
  rawModes.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  rawModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  rawModes.c_cflag |= CS8;
  rawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  rawModes.c_cc[VMIN] = 1;
  rawModes.c_cc[VTIME] = 0;
  // TCSANOW: keys typed before the start stay for the program.
  if (tcsetattr(In, TCSANOW, &rawModes) == 0) rawActive = 1;
}

// A standard descriptor closed at the start would be handed out by the next
// open: to the wake pipe (input would then never end) or to one of LORD's
// files (the screen's bytes would be written into it). Each closed one is
// given /dev/null instead: input that has ended, output that fails (so the
// program stops at its first write), a silent error stream.
void fillClosedStandardDescriptors() {
  const int modes[3] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", modes[fd]);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// Input that is no terminal is read before anything is shown: keys piped
// in are the menu's, but input that ends before its first byte holds none,
// and the menu is not started at all (a container's build, a service).
void awaitFirstInput() {
  char buffer[256];
  for (;;) {
    const ssize_t n = read(In, buffer, sizeof buffer);
    if (n > 0) {
      Term.early.assign(buffer, static_cast<std::size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd in{In, POLLIN, 0};
      poll(&in, 1, -1);
      continue;
    }
    std::fputs(NoKeysReport().c_str(), stderr);
    std::exit(ExitNoKeys);
  }
}

}  // namespace

void TerminalStart() {
  if (Term.started) return;
  Term.started = true;
  fillClosedStandardDescriptors();
  Term.inputIsTerminal = isatty(In) == 1;
  Term.outputIsTerminal = isatty(Out) == 1;
  if (!Term.inputIsTerminal) awaitFirstInput();
  const char* term = std::getenv("TERM");
  Term.view.linuxConsole = term && std::strncmp(term, "linux", 5) == 0;
  linuxConsole = Term.view.linuxConsole ? 1 : 0;

  int fds[2];
  if (pipe(fds) == 0) {
    for (int fd : fds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    Term.wakeRead = fds[0];
    Term.wakeWrite = wakeWriteFd = fds[1];
  }

  if (Term.inputIsTerminal) enterRawMode();
  std::atexit(atExitRestore);
  handle(SIGINT, onInterrupt, 0);
  handle(SIGWINCH, onResize, SA_RESTART);
  handle(SIGCONT, onContinue, SA_RESTART);
  handle(SIGTSTP, onStop, SA_RESTART);
  handle(SIGTERM, onTerminate, 0);
  handle(SIGHUP, onTerminate, 0);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT}) handle(sig, onCrash, SA_RESETHAND | SA_NODEFER);
  // A closed output shows as a failed write, not a silent death.
  handle(SIGPIPE, SIG_IGN, 0);
  readSize();
}

namespace {

// What the signal handlers flagged for the drawing: a new size, or a screen
// that whatever ran during a stop may have changed.
void takeScreenSignals() {
  if (continued) {
    continued = 0;
    Term.drawn = DrawnScreen{};
  }
  if (resized) {
    resized = 0;
    readSize();
    Term.drawn.valid = false;
  }
}

}  // namespace

void TerminalFlush(const ConsoleGrid& grid) {
  if (!Term.started || Term.ended) return;
  takeScreenSignals();
  std::string bytes = Term.alternate ? RenderScreen(grid, Term.drawn, Term.view) : RenderInline(grid, Term.inlineOut);
  bytes.append(static_cast<std::size_t>(Term.bells), '\a');
  Term.bells = 0;
  send(bytes);
}

void TerminalBell() {
  // A text full of bells rings a few times, not for minutes.
  if (Term.bells < 3) ++Term.bells;
}

void TerminalScreenSaved(const ConsoleGrid& grid) {
  if (!Term.started || Term.alternate) return;
  TerminalFlush(grid);
  send(EnterAlternate);
  Term.alternate = true;
  onAlternate = 1;
  Term.drawn = DrawnScreen{};
}

namespace {

// How long one poll may wait: what is left of the timeout, no longer than a
// begun escape sequence waits for its rest, and not at all when a signal
// noticed during output already had its wake-up taken.
int pollWait(int timeoutMs, std::int64_t start) {
  if (continued || resized || interrupted) return 0;
  int wait = -1;
  if (timeoutMs >= 0) wait = static_cast<int>(std::max<std::int64_t>(0, timeoutMs - (RealMilliseconds() - start)));
  const int escapeWait = KeyWaitMs(Term.decoder);
  if (escapeWait >= 0 && (wait < 0 || escapeWait < wait)) wait = escapeWait;
  return wait;
}

// Waits up to wait ms for input (when room > 0) or a wake-up; gives what
// happened to the input, and how long the wait took.
short pollInput(int room, int wait, int& waited) {
  waited = 0;
  if (room > 0 && !Term.early.empty()) return POLLIN;
  pollfd fds[2] = {{room > 0 ? In : -1, POLLIN, 0}, {Term.wakeRead, POLLIN, 0}};
  const std::int64_t before = RealMilliseconds();
  const int ready = poll(fds, Term.wakeRead >= 0 ? 2 : 1, wait);
  waited = static_cast<int>(RealMilliseconds() - before);
  // A signal woke the wait; any other failure means input is lost.
  if (ready < 0) return errno == EINTR ? 0 : POLLERR;
  return fds[0].revents;
}

// What the signal handlers woke the wait for: a new size or a continuation
// is drawn at once; true when it was a Ctrl-C.
bool takeWakeUps(const ConsoleGrid& grid) {
  if (Term.wakeRead >= 0) drainWake();
  if (continued || resized) TerminalFlush(grid);
  if (!interrupted) return false;
  interrupted = 0;
  return true;
}

// Reads what input holds, at most room bytes, and decodes it. False when
// input has ended (or the terminal is gone): what was begun counts as typed.
bool readInput(short revents, int room, DecodedKeys& keys) {
  unsigned char buffer[256];
  const std::size_t most = std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(room));
  if (!Term.early.empty()) {
    const std::size_t taken = std::min(most, Term.early.size());
    for (std::size_t i = 0; i < taken; ++i) FeedKeyByte(Term.decoder, static_cast<unsigned char>(Term.early[i]), keys);
    Term.early.erase(0, taken);
    return true;
  }
  const ssize_t n = (revents & POLLNVAL) ? 0 : read(In, buffer, most);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    KeyInputEnded(Term.decoder, keys);
    Term.inputEnded = true;
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) FeedKeyByte(Term.decoder, buffer[i], keys);
  return true;
}

}  // namespace

bool TerminalPollInput(const ConsoleGrid& grid, int timeoutMs) {
  if (Term.inputEnded) return false;
  TerminalFlush(grid);
  const std::int64_t start = RealMilliseconds();
  for (;;) {
    // No input is read while the key queue has no room for what it gives.
    const int room = KeyQueueRoom() / MostCodesPerByte - 1;
    int waited = 0;
    const short input = pollInput(room, pollWait(timeoutMs, start), waited);
    const bool interruptedNow = takeWakeUps(grid);

    DecodedKeys keys;
    bool inputGoesOn = true;
    if (input & (POLLIN | POLLHUP | POLLERR | POLLNVAL))
      inputGoesOn = readInput(input, room, keys);
    else if (room >= 0)
      KeySilence(Term.decoder, waited, keys);
    HandKeys(keys);

    const bool keysCame = !keys.codes.empty() || keys.ctrlBreak;
    if (!inputGoesOn) return keysCame;
    if (interruptedNow || keysCame) return true;
    if (timeoutMs >= 0 && RealMilliseconds() - start >= timeoutMs) return true;
  }
}

void TerminalEnd(const ConsoleGrid& grid, int code, EndKind kind, const std::string& farewell) {
  if (!Term.started || Term.ended) std::exit(code);
  if (!Term.alternate) {
    TerminalFlush(grid);
    send(NormalRestore);
  } else if (kind == EndKind::Restored) {
    // Drawn too, for terminals without an alternate screen.
    TerminalFlush(grid);
    send(linuxConsole ? AlternateRestoreLinux : AlternateRestore);
  } else {
    // The last screen, copied onto the normal screen so it stays readable.
    send(linuxConsole ? AlternateRestoreLinux : AlternateRestore);
    send(RenderRows(grid, LastUsedRow(grid)));
  }
  Term.ended = true;
  restored = 1;
  onAlternate = 0;
  if (rawActive) tcsetattr(In, TCSADRAIN, &savedModes);
  rawActive = 0;
  if (!farewell.empty()) std::fprintf(stderr, "%s\n", farewell.c_str());
  std::exit(code);
}
