// Starts a program and measures, from outside it, the time from exec to the
// first paint of its first window on the X server, and its peak memory; then
// closes that window through its close box, as a user would. Run it on an X
// server of its own with no window manager (Xvfb), where the program's
// windows are children of the root window. Nothing in the measured program
// helps: the X server reports the window's mapping and the first drawing on
// the screen after it (DAMAGE extension).
//
//   startup_watch PROGRAM [ARGUMENT...]
//
// Prints "<milliseconds to first paint> <peak resident KiB> <processor
// milliseconds of the whole run>", or fails.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

void close_window(Display* display, Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &message);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: startup_watch PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_watch: cannot open display %s\n", XDisplayName(nullptr));
    return 2;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fputs("startup_watch: needs an X server with the DAMAGE extension\n", stderr);
    return 2;
  }
  // Drawing into any window shows up as damage to the root window; watching
  // the root from the start leaves no time in which a first paint could slip by.
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);
  const int fd = ConnectionNumber(display);
  fcntl(fd, F_SETFD, FD_CLOEXEC);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  Window first_mapped = 0, shown = 0;
  double ms = 0;
  const auto deadline = start + std::chrono::seconds(30);
  while (!shown && Clock::now() < deadline) {
    if (!XPending(display)) {
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "startup_watch: %s ended before it showed a window\n", argv[1]);
        return 1;
      }
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      timeval wait{0, 100000};
      select(fd + 1, &readable, nullptr, nullptr, &wait);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !first_mapped) {
      first_mapped = event.xmap.window;
    } else if (event.type == damage_event + XDamageNotify && first_mapped) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      shown = first_mapped;
    }
  }
  if (!shown) {
    kill(child, SIGKILL);
    std::fprintf(stderr, "startup_watch: %s painted no window within 30 s\n", argv[1]);
    return 1;
  }

  close_window(display, shown);
  int status = 0;
  rusage usage{};
  alarm(10);  // a program that ignores its close box ends the measurement
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) {
    kill(child, SIGKILL);
    std::fprintf(stderr, "startup_watch: %s did not end when its window was closed\n", argv[1]);
    return 1;
  }
  const auto cpu_ms = [](timeval t) {
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
  };
  std::printf("%.2f %ld %.2f\n", ms, usage.ru_maxrss,
              cpu_ms(usage.ru_utime) + cpu_ms(usage.ru_stime));
  return 0;
}
